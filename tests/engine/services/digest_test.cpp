#include "platform/digest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct DigestVector {
  const char* name;
  std::string input;
  const char* hex;
};
// Test output names the case, not its bytes.
inline void PrintTo(const DigestVector& c, std::ostream* os) { *os << c.name; }

class DigestSha256 : public ::testing::TestWithParam<DigestVector> {};

TEST_P(DigestSha256, MatchesKnownVector) {
  EXPECT_EQ(engine::digest::Sha256Hex(GetParam().input), GetParam().hex);
}

// The instance name carries the suite prefix so name filters find it.
INSTANTIATE_TEST_SUITE_P(
    DigestKnown, DigestSha256,
    ::testing::Values(
        DigestVector{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestVector{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Hashing must use the view's length, not stop at a NUL byte.
        DigestVector{"SingleNul", std::string(1, '\0'),
                     "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
        DigestVector{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestVector{"MillionA", std::string(1000000, 'a'),
                     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const ::testing::TestParamInfo<DigestVector>& info) { return std::string(info.param.name); });

}  // namespace
