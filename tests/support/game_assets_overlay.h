#pragma once
// The game's assets folder, linked entry by entry into `assetsDir`, with
// tests/gameplay/fixtures/GamePlay.json as the "GamePlay" scene: the game's controller, UI
// and spawner over five small levels. The shipped levels change with the level design; the
// behaviours tested on this scene do not.
#include <filesystem>
#include <string>

namespace testing_support {

inline void OverlayGameAssets(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  const fs::path game(CURBSIDE_ASSETS_DIR);
  const fs::path into(assetsDir);
  fs::create_directories(into / "scenes");
  for (const auto& entry : fs::directory_iterator(game)) {
    if (entry.path().filename() != "scenes" && !fs::exists(into / entry.path().filename())) {
      fs::create_symlink(entry.path(), into / entry.path().filename());
    }
  }
  for (const auto& entry : fs::directory_iterator(game / "scenes")) {
    if (entry.path().filename() != "GamePlay.json")
      fs::create_symlink(entry.path(), into / "scenes" / entry.path().filename());
  }
  fs::copy_file(fs::path(CURBSIDE_TEST_DIR) / "gameplay/fixtures/GamePlay.json", into / "scenes/GamePlay.json");
}

}  // namespace testing_support
