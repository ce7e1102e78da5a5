/*
 * Loads a scene in a throwaway session with its own data and config folders, and copies out one UI
 * object's rectangle, for the given screen size, and its image colour.
 */
#include "desktop/widget_layout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/scene_io.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "runner/session.h"
#include "support/temp_dir.h"

namespace desktop_test {

Widget WidgetOf(const std::string& scene, const std::string& path, int width, int height) {
  testing_support::TempDir temp;
  runner::Options options;
  options.scene = scene;
  options.dataDir = temp.str() + "/data";
  options.configDir = temp.str() + "/config";
  std::ostringstream out;
  std::ostringstream err;
  engine::log::SetConsoleOutput(false);
  Widget widget;
  {
    // The session ends with this block, while console logging is still off and its temporary
    // folders still exist.
    runner::Session session(options, out, err);
    EXPECT_TRUE(session.Start());
    session.RunFrames(2);
    engine::GameObject* object = engine::scene_io::FindByPath(session.runtime(), path, true);
    // A missing object fails the calling test, but the function still returns a default Widget.
    EXPECT_NE(object, nullptr) << path;
    if (object) {
      widget.rect = engine::LayoutRect(*object, {static_cast<float>(width), static_cast<float>(height)});
      if (auto* image = object->GetComponent<engine::Image>()) widget.color = image->color;
    }
  }
  engine::log::SetConsoleOutput(true);
  return widget;
}

}  // namespace desktop_test
