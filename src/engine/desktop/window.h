#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, GLEW, and Dear ImGui on top.
#include <string>

#include "platform/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine::desktop {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool vsync = true;
  std::string title = "Curbside";
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Empty when the window is open; otherwise one line naming what is missing.
  std::string Open(const WindowOptions& options);
  bool isOpen() const { return window_ != nullptr; }

  // Window points (the UI's and the pointer's) and drawable pixels (the 3D view's); they
  // differ on HiDPI screens.
  Vec2 size() const;
  Vec2 drawableSize() const;
  bool minimised() const;

  void ToggleFullscreen();
  void SetVSync(bool on);
  // Hands an event to ImGui; true when ImGui wants the keyboard for itself.
  void ProcessEvent(const SDL_Event& event);
  void BeginUiFrame();
  // Draws ImGui's lists over the scene; the frame is then complete but not yet shown.
  void RenderUi();
  // Writes the complete frame as a PNG; false (and a log line) when it cannot be written.
  bool SaveScreenshot(const std::string& path) const;
  void Present();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool imgui_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine::desktop
