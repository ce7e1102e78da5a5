#pragma once
// A fresh engine for one test: its own data, config and (optionally) assets folders under a
// temporary directory, quiet console, and a log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless_backend.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Starts an engine on the headless backend; call after writing any test assets. With useTestAssets the assets
  // folder is the temporary one (write scenes with WriteScene), else the game's assets/.
  engine::Runtime& StartRuntime(bool useTestAssets = true, engine::RuntimeOptions options = {});
  engine::Runtime& runtime() { return engine_->runtime(); }
  engine::Engine& engineObject() { return *engine_; }

  void WriteProject(std::initializer_list<std::string> scenes) const;
  void WriteScene(const std::string& name, const engine::Json& objects) const;
  void WritePrefab(const std::string& name, const engine::Json& entry) const;

  // Runs frames of 1/60 s.
  void Frames(int count, float deltaTime = 1.0f / 60.0f);
  void Seconds(float seconds, float deltaTime = 1.0f / 60.0f);
  // Tears the runtime down and starts a new one on the same folders, as a restart would.
  void Restart();

  TempDir temp_;
  std::string assetsDir_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::RuntimeOptions options_;
  bool useTestAssets_ = true;
};

}  // namespace testing_support
