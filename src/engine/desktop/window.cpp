/*
 * Opens an SDL window with OpenGL and ImGui and carries out the window's share of each frame. Open
 * starts SDL, the window, the context, GLEW and ImGui in that order and returns a message at the
 * first failure; the members set so far tell the destructor what to undo. Within a frame,
 * BeginUiFrame comes before RenderUi, and SaveScreenshot goes between RenderUi and Present,
 * because it reads the back buffer, whose content is undefined after the swap.
 */
#include "engine/desktop/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdlib>
#include <filesystem>
#include <imgui.h>
#include <spdlog/fmt/fmt.h>
#include <stb_image_write.h>
#include <vector>

#include "engine/desktop/gl_headers.h"
#include "platform/log.h"

namespace engine::desktop {

namespace {
// A variable set to an empty string counts as unset; one variable with a value is enough for Open
// to go on and try SDL.
bool NoDisplayVariable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (!x11 || !*x11) && (!wayland || !*wayland);
}
}  // namespace

// The order reverses Open. ImGui's renderer deletes OpenGL objects, so it needs the context still
// alive, and SDL_Quit comes last because it ends the video system that the window belongs to. The
// checks let a window that opened only halfway be destroyed too.
Window::~Window() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

std::string Window::Open(const WindowOptions& options) {
  if (NoDisplayVariable()) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  // Without this hint SDL catches SIGINT and SIGTERM and turns them into quit events. It has to be
  // set before SDL_Init to count.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    return fmt::format("no display: SDL cannot open the video system ({})", SDL_GetError());
  }
  sdlStarted_ = true;
  // SDL reads these attributes while creating the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return fmt::format("no window: SDL cannot create one ({})", SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fmt::format("no OpenGL 3.3: the display offers no OpenGL 3.3 core context ({})", SDL_GetError());
  SDL_GL_MakeCurrent(window_, context_);
  // Lets GLEW load entry points that a core context does not announce in the old way. glewInit
  // also needs the context to be current already.
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // GLEW on a core context may report a missing GLX extension query; the GL calls still load.
  if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
    return fmt::format("no OpenGL 3.3: GLEW cannot load it ({})", reinterpret_cast<const char*>(glewGetErrorString(glew)));
  }
  glGetError();  // GLEW's probing may leave an error behind
  if (!GLEW_VERSION_3_3) return "no OpenGL 3.3: the driver offers an older version";
  SetVSync(options.vsync);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Set only once the ImGui context and both of its backends are up, because the destructor takes
  // all three down on this one flag.
  imgui_ = true;
  log::Info(fmt::format("Window {}x{}, OpenGL {}", options.width, options.height,
                        reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return {};
}

Vec2 Window::size() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::drawableSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// A drawable side under one pixel counts as minimised as well, since there is nothing to draw
// into.
bool Window::minimised() const {
  const Vec2 pixels = drawableSize();
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0 || pixels.x < 1 || pixels.y < 1;
}

void Window::ToggleFullscreen() {
  // SDL's desktop fullscreen value contains the plain fullscreen bit, so either kind counts as
  // full and is switched back to a window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetVSync(bool on) {
  // Adaptive first, then plain; a driver that offers neither runs on the frame cap alone.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

// The backends go first: ImGui::NewFrame reads the display size and time step that the SDL backend
// fills in.
void Window::BeginUiFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Window::RenderUi() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool Window::SaveScreenshot(const std::string& path) const {
  const Vec2 pixels = drawableSize();
  const int w = static_cast<int>(pixels.x);
  const int h = static_cast<int>(pixels.y);
  if (w < 1 || h < 1) return false;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Blending leaves arbitrary alpha in the back buffer, which would make parts of the PNG
  // see-through.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // An error while making the folder is dropped here; the write after it then fails and is logged.
  std::error_code ignored;
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  // OpenGL's rows run bottom-up; a negative stride writes them top-down.
  const int ok = stbi_write_png(path.c_str(), w, h, 4, rgba.data() + static_cast<size_t>(w) * 4 * (h - 1), -w * 4);
  if (!ok) {
    log::Error(fmt::format("screenshot \"{}\" cannot be written", path));
    return false;
  }
  log::Info(fmt::format("Screenshot saved to {}", path));
  return true;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::desktop
