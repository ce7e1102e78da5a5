#pragma once
// Loading scenes by name or build position. A synchronous load happens at the end of the
// current frame; an asynchronous one reports progress over the following frames.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Shared by whoever waits for it; a wait keeps it alive.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  float progress() const { return progress_; }  // 0 to 0.9 while loading, 1 when done
  bool isDone() const { return done_; }
  // Done without replacing the scene: no such scene, a later load won, or its scene was left.
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class Runtime;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::string sceneName_;
  int framesLoading_ = 0;
};

class SceneManager {
 public:
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static std::string ActiveSceneName();
  static int ActiveSceneBuildIndex();  // -1 for a scene outside the build list
  static int SceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);  // empty when out of range
};

}  // namespace engine
