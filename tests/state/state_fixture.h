#pragma once
// Each case starts with no save record, a fresh game-state singleton and empty data folders.
#include <optional>
#include <string>

#include "game/game_module.h"
#include "platform/files.h"
#include "state/game_manager.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"
#include "support/engine_fixture.h"

namespace state_testing {

class StateTest : public testing_support::EngineTest {
 protected:
  StateTest() {
    game::ResetForNewRun();
  }
  ~StateTest() override {
    game::ResetForNewRun();
  }

  static std::string SavePath() { return KRT_SaveLoad::GetSavePath(); }
  static std::optional<std::string> SaveFileText() { return engine::files::ReadAllText(SavePath()); }
  static void WriteSaveFile(const std::string& text) { ASSERT_TRUE(engine::files::WriteAllText(SavePath(), text)); }

  // What a scene controller does on its first start: a fresh record, then the load.
  static void LoadIntoFreshRecord() {
    SaveData::Instance = std::make_unique<SaveData>();
    KRT_SaveLoad::LoadProgress();
  }

  // Index of the first captured line containing `text`, or -1.
  int LineIndex(engine::LogLevel level, const std::string& text) const {
    const auto& lines = log_.Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].level == level && lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
};

}  // namespace state_testing
