#pragma once

#include <string>
#include <string_view>

namespace engine::digest {

// SHA-256 of the bytes as 64 lowercase hex digits; "" (with an error line) if
// the crypto library fails.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine::digest
