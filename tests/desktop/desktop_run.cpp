/*
 * Runs the game executable through the shell with a script file, waits for it to end, and returns
 * its exit status, its output and its screenshot as pixels to sample. The runs of one DesktopRun
 * share a data and a config folder, while their script, output and screenshot files are numbered
 * apart. The destructor removes the whole folder.
 */
#include "desktop/desktop_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stb_image.h>
#include <sys/wait.h>

namespace desktop_test {

engine::Vec3 Pixels::At(int x, int y) const {
  // Three bytes a pixel, row after row: in a picture 640 wide, (2, 1) starts at byte (640 + 2) * 3
  // = 1926. The caller keeps x and y inside the picture.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
}

engine::Vec3 Pixels::Mean(int x, int y, int w, int h) const {
  engine::Vec3 sum{0, 0, 0};
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) sum += At(i, j);
  }
  return sum / static_cast<float>(std::max(w * h, 1));
}

float Pixels::ShareBrighterThan(int x, int y, int w, int h, float bright) const {
  int count = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) count += Luminance(At(i, j)) > bright ? 1 : 0;
  }
  return static_cast<float>(count) / static_cast<float>(std::max(w * h, 1));
}

float Luminance(engine::Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

DesktopRun::DesktopRun() {
  std::string pattern = (std::filesystem::temp_directory_path() / "curbside-desktop-XXXXXX").string();
  folder_ = mkdtemp(pattern.data());
}

DesktopRun::~DesktopRun() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

RunResult DesktopRun::Run(const std::string& scene, const std::string& script, double after, int width, int height,
                          const std::string& extraEnv) {
  const std::string n = std::to_string(++runs_);
  const auto scriptFile = folder_ / ("script" + n + ".txt");
  const auto shotFile = folder_ / ("shot" + n + ".png");
  const auto outFile = folder_ / ("out" + n + ".txt");
  // The unnamed stream closes at the end of this statement, so the script is complete before the
  // game reads it.
  std::ofstream(scriptFile) << script;
  // extraEnv comes right after env, so it may hold options such as -u DISPLAY as well as
  // assignments.
  std::ostringstream command;
  // Mesa and the display libraries keep a few allocations to the end; the headless suite
  // checks the game's own leaks.
  command << "env " << extraEnv << " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" << CURBSIDE_EXECUTABLE
          << "' --scene " << scene << " --script '" << scriptFile.string() << "' --window " << width << "x"
          << height << " --data-dir '" << (folder_ / "data").string() << "' --config-dir '"
          << (folder_ / "config").string() << "'";
  if (after >= 0) command << " --screenshot '" << shotFile.string() << "' --after " << after;
  command << " > '" << outFile.string() << "' 2>&1";
  RunResult result;
  const int raw = std::system(command.str().c_str());
  // std::system returns a wait status: an exit with 5 becomes 5, and anything but a normal exit
  // becomes -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(outFile);
  result.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (after >= 0 && std::filesystem::exists(shotFile)) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, as Pixels::At expects. If loading fails,
    // the shot stays empty.
    if (unsigned char* data = stbi_load(shotFile.string().c_str(), &w, &h, &channels, 3)) {
      result.shot.width = w;
      result.shot.height = h;
      result.shot.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
      stbi_image_free(data);
    }
  }
  return result;
}

}  // namespace desktop_test
