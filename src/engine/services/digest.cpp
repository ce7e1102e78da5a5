#include "platform/digest.h"

#include "platform/log.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::digest {

namespace {
// Fetched once: naming the digest on every call makes the library look it up each time, which
// cost more than hashing a save file. Kept for the whole process.
const EVP_MD* Sha256() {
  static const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return fetched ? fetched : EVP_sha256();
}

// One per thread, set up again by every digest: making and freeing one cost as much as hashing
// a save file.
EVP_MD_CTX* Context() {
  thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                                    &EVP_MD_CTX_free);
  return context.get();
}
}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  EVP_MD_CTX* const context = Context();
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context, Sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context, hash, &length) != 1) {
    log::Error("digest: SHA-256 failed in the crypto library");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[hash[i] >> 4]);
    hex.push_back(kHex[hash[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine::digest
