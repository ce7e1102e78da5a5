// The engine's quick JSON reader against the library's parser: any bytes read to the same
// document, kind for kind and bit for bit, or are left to the library; never one it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "../support/json_same.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::Json> quick = engine::ParseJsonQuick(text);
  if (!quick) return 0;
  std::optional<engine::Json> library;
  try {
    library = engine::Json::parse(text.begin(), text.end());
  } catch (const engine::Json::exception&) {
    std::fputs("the quick reader took text the library refuses\n", stderr);
    std::abort();
  }
  std::string where;
  if (!test_support::SameJson(*quick, *library, where)) {
    std::fprintf(stderr, "the documents differ: %s\n", where.c_str());
    std::abort();
  }
  return 0;
}
