#pragma once
// `curbside` in a window: the engine's frames on the wall clock (or on the script's fixed
// clock), drawn with OpenGL and ImGui, with keyboard, pointer, touch and game controllers.
#include <iosfwd>
#include <string>

#include "runner/session.h"

namespace desktop {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  std::string screenshot;  // with `after`: a PNG of the frame at that time, then the run ends
  double after = 0;
  bool vsync = true;
};

// Parses "WxH"; false for anything else or a size under 1.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Plays in a window. Without a display or OpenGL 3.3, prints one line to `err` naming what is
// missing and pointing to --headless, and returns kNoDisplay.
inline constexpr int kNoDisplay = 5;
int RunDesktop(const runner::Options& options, const DesktopOptions& desktop, std::ostream& out,
               std::ostream& err);

}  // namespace desktop
