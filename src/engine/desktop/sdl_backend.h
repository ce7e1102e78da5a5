#pragma once
// The desktop backend: an SDL2 window with OpenGL 3.3, keyboard, mouse, touch and game
// controllers. It draws each presented frame from the scene's draw lists and the UI's layout.
// A script, when there is one, feeds events through the headless feed and sets a fixed frame
// time, so scripted window runs (screenshots, tests) repeat frame for frame.
#include <chrono>
#include <memory>
#include <string>

#include "engine/backend/backend.h"
#include "engine/backend/headless_backend.h"
#include "engine/backend/sdl_audio_device.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/texture_cache.h"
#include "engine/desktop/ui_painter.h"
#include "engine/desktop/window.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/ui_draw_list.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine::desktop {

struct DesktopSettings {
  WindowOptions window;
  bool scripted = false;   // fixed frame time from the feed instead of the wall clock
  std::string screenshot;  // a PNG of the frame at `after` unscaled seconds, then the run quits
  double after = 0;
  std::string fontFile;    // the UI's TTF font
};

// Parses "WIDTHxHEIGHT"; false for anything else or a side under 1 or over 16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

class SdlBackend final : public Backend {
 public:
  SdlBackend(HeadlessBackend& scriptFeed, DesktopSettings settings);
  ~SdlBackend() override;

  std::string_view name() const override { return "desktop"; }
  bool Open(std::string& error) override;
  void PollEvents(BackendEvents& sink) override;
  float BeginFrame() override;
  void Present(const FrameView& view) override;
  void EndFrame() override;
  AudioDevice& audio() override { return audio_; }

  // The size the UI was last laid out for, in drawable pixels; pointer events use it too.
  Vec2 drawableSize() const { return drawable_; }
  // Where the mouse is and what it holds, for the buttons' hover and pressed looks.
  void set_mouse(const UiPointer* mouse) { mouse_ = mouse; }
  bool screenshotTaken() const { return screenshotTaken_; }

 private:
  void Handle(const SDL_Event& event, BackendEvents& sink);
  void OpenController(int index, BackendEvents& sink);
  Vec2 ToPixels(float x, float y) const;

  HeadlessBackend& feed_;
  DesktopSettings settings_;
  Window window_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiPainter> painter_;
  SceneDrawList scene_;
  UiDrawList ui_;
  const UiPointer* mouse_ = nullptr;
  Vec2 drawable_{kUiReferenceWidth, kUiReferenceHeight};
  Vec2 points_{kUiReferenceWidth, kUiReferenceHeight};
  std::chrono::steady_clock::time_point frameStart_;
  bool firstFrame_ = true;
  bool minimised_ = false;
  int vsync_ = -1;
  _SDL_GameController* controller_ = nullptr;
  int controllerId_ = -1;
  std::string pendingF12_;
  bool screenshotTaken_ = false;
  bool quitAfterShot_ = false;
  SdlAudioDevice audio_;  // goes before the window, which shuts SDL down
};

}  // namespace engine::desktop
