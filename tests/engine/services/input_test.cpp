/*
 * Checks how key reports turn into per-frame input. SetKey collects reports, BeginFrame turns them
 * into the state for the coming frame, and GetKey and GetKeyDown read that state, so a change
 * shows after the next BeginFrame. The state is static and is therefore reset around each test.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using Key = Input::KeyCode;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::ResetForTests(); }
  void TearDown() override { Input::ResetForTests(); }
};

// Each frame: key events reported by the front end, then BeginFrame, then what
// the game must read for Space.
struct Frame {
  // True is a press and false a release, in the order reported; an empty list means nothing new
  // arrived.
  std::vector<bool> events;
  bool held;
  bool down;
};

struct EdgeCase {
  const char* name;
  std::vector<Frame> frames;
};

// A tap that starts and ends between two frames must not get lost: it reads as held and down for
// one frame, then as released in the next without a further event. Repeated reports of a held key
// give no second down edge.
TEST_F(InputTest, DownEdgesAndHeldStatePerFrame) {
  const EdgeCase cases[] = {
      {"press and hold", {{{true}, true, true}, {{}, true, false}, {{}, true, false}}},
      {"press then release", {{{true}, true, true}, {{false}, false, false}, {{}, false, false}}},
      {"tap between two frames", {{{true, false}, true, true}, {{}, false, false}}},
      {"release and press again between frames", {{{true}, true, true}, {{false, true}, true, true}}},
      {"repeated reports of a held key", {{{true}, true, true}, {{true, true}, true, false}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Input::ResetForTests();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      for (bool held : c.frames[i].events) Input::SetKey(Key::Space, held);
      Input::BeginFrame();
      EXPECT_EQ(Input::GetKey(Key::Space), c.frames[i].held);
      EXPECT_EQ(Input::GetKeyDown(Key::Space), c.frames[i].down);
    }
  }
}

TEST_F(InputTest, StateIsSampledAtFrameStart) {
  Input::SetKey(Key::W, true);
  EXPECT_FALSE(Input::GetKey(Key::W)) << "a key reported mid-frame shows from the next frame";
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::S)) << "keys are independent";
  EXPECT_FALSE(Input::GetKey(Key::None));
}

TEST_F(InputTest, KeyNamesAreCaseInsensitive) {
  const std::pair<const char*, Key> names[] = {
      {"escape", Key::Escape}, {"ESC", Key::Escape},  {"Space", Key::Space},      {"enter", Key::Return},
      {"up", Key::UpArrow},    {"DownArrow", Key::DownArrow}, {"left", Key::LeftArrow}, {"RIGHT", Key::RightArrow},
      {"w", Key::W},           {"P", Key::P},
  };
  for (const auto& [name, key] : names) EXPECT_EQ(Input::KeyFromName(name), key) << name;
  // The name "none" is refused although Key::None exists, and near misses are not corrected.
  for (const char* bad : {"", "none", "upp", "q", "spacebar"}) EXPECT_EQ(Input::KeyFromName(bad), std::nullopt) << bad;
  EXPECT_EQ(Input::KeyFromName(Input::KeyName(Key::RightArrow)), Key::RightArrow);
}

}  // namespace
