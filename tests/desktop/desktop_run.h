#pragma once
// Runs the real `curbside` in a window (under xvfb in the test run) and reads back what it
// showed: its screenshot as pixels, its standard output and its exit status.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"

namespace desktop_test {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows top-down
  bool empty() const { return rgb.empty(); }
  engine::Vec3 At(int x, int y) const;  // 0..1
  // Mean colour and the share of pixels brighter than `bright` in a rectangle.
  engine::Vec3 Mean(int x, int y, int w, int h) const;
  float ShareBrighterThan(int x, int y, int w, int h, float bright) const;
};

float Luminance(engine::Vec3 c);

struct RunResult {
  int status = -1;
  std::string out;  // standard output and standard error
  Pixels shot;
};

class DesktopRun {
 public:
  DesktopRun();
  ~DesktopRun();
  // `curbside ARGS` with a script, in a window of width x height; with `after` >= 0 a
  // screenshot at that time ends the run.
  RunResult Run(const std::string& scene, const std::string& script, double after, int width = 640,
                int height = 360, const std::string& extraEnv = "");
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int runs_ = 0;
};

}  // namespace desktop_test
