/*
 * Runs the game in a window by hooking a front end into the runner's session. After a frame,
 * AfterFrame drains the SDL queue into pointer, touch and device state, draws the scene and
 * interface, then queues the next step of a scripted tap. Clicks are tested against the interface
 * list from the last drawing, so a press meets what was on screen. RunDesktop opens the window,
 * builds the front end, attaches the session and only then starts it, because drawing and the
 * frame loops use the session pointer unchecked.
 */
#include "desktop/desktop_app.h"

#include <SDL.h>
#include <chrono>
#include <deque>
#include <fstream>
#include <imgui.h>
#include <iostream>
#include <spdlog/fmt/fmt.h>
#include <thread>

#include "desktop/touch_controls.h"
#include "engine/core/scene_io.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/input_devices.h"
#include "engine/desktop/texture_cache.h"
#include "engine/desktop/ui_painter.h"
#include "engine/desktop/window.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/ui_draw_list.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace desktop {

namespace {

using engine::Vec2;

constexpr int kDefaultFrameCap = 60;

class DesktopFrontEnd final : public runner::FrontEnd {
 public:
  DesktopFrontEnd(engine::desktop::Window& window, const DesktopOptions& options)
      : window_(window), options_(options), renderer_(textures_), painter_(textures_) {}

  bool Init() {
    painter_.LoadFont(std::string(CURBSIDE_FONT_DIR) + "/DejaVuSans.ttf");
    return renderer_.Init();
  }

  void Attach(runner::Session& session) { session_ = &session; }
  bool screenshotDone() const { return screenshotDone_; }

  // Runs on the wall clock until the game quits or the window closes.
  void RunInteractive() {
    auto last = std::chrono::steady_clock::now();
    while (!session_->stopped()) {
      const auto now = std::chrono::steady_clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A long stall, say 2 s, advances the game by 0.1 s at most, so one slow frame cannot turn
      // into a huge step.
      dt = std::clamp(dt, 0.0f, 0.1f);
      if (!session_->RunFrame(dt)) break;
      CapFrameRate(now);
    }
  }

  // After a script: frames go on at the script's rate until the screenshot is taken.
  void FinishScreenshot() {
    while (!options_.screenshot.empty() && !screenshotDone_ && !session_->stopped()) {
      session_->RunFrames(1);
    }
  }

  void AfterFrame() override {
    PollEvents();
    if (!window_.minimised()) Draw();
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));  // nothing to show: do not spin
    // Last on purpose: the events pushed here wait for the next frame's poll, so a tap's press can
    // be drawn once before its release is queued.
    AdvanceTaps();
  }

  void Tap(float x, float y) override { taps_.push_back({x, y}); }
  void Key(engine::KeyCode key, bool down) override { engine::desktop::InputDevices::PushKeyEvent(key, down); }

 private:
  struct PendingTap {
    float x, y;
    int stage = 0;  // 0 move and press, 1 release
  };

  // Sleeps away what is left of the frame's budget: at 60 frames a second that is 16.7 ms, so a
  // frame that took 10 sleeps about 6.7. With no target set and vsync on it returns at once and
  // leaves the pacing to the display.
  void CapFrameRate(std::chrono::steady_clock::time_point frameStart) {
    int fps = engine::Application::TargetFrameRate();
    if (fps <= 0 && !options_.vsync) fps = kDefaultFrameCap;
    if (fps <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }

  engine::Runtime& runtime() { return session_->runtime(); }

  void PressAt(Vec2 point) {
    pointer_.position = point;
    pointer_.over = true;
    pointer_.held = true;
    engine::Button* button = engine::ButtonAt(ui_, point);
    pointer_.pressed = button;
  }

  void ReleaseAt(Vec2 point) {
    pointer_.position = point;
    pointer_.held = false;
    // Taken out and cleared before the click runs, so the button no longer counts as pressed
    // whatever the click does.
    engine::Button* pressed = pointer_.pressed.get();
    pointer_.pressed = nullptr;
    // A click is a press and a release on the same button, as on a phone.
    if (pressed && engine::ButtonAt(ui_, point) == pressed) {
      engine::PressButton(*pressed, engine::scene_io::PathOf(pressed->gameObject()));
    }
  }

  // Scripted taps go through the event queue as a mouse would.
  void AdvanceTaps() {
    // Only the front tap moves, one stage a frame: press pushed after frame 1, handled in frame 2,
    // release pushed after frame 2 and handled in frame 3. A second tap cannot start before the
    // first has been popped.
    if (taps_.empty()) return;
    PendingTap& tap = taps_.front();
    SDL_Event event{};
    const int x = static_cast<int>(tap.x);
    const int y = static_cast<int>(tap.y);
    if (tap.stage == 0) {
      event.type = SDL_MOUSEMOTION;
      event.motion.x = x;
      event.motion.y = y;
      SDL_PushEvent(&event);
      event = {};
      event.type = SDL_MOUSEBUTTONDOWN;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = SDL_PRESSED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      SDL_PushEvent(&event);
      tap.stage = 1;
    } else {
      event.type = SDL_MOUSEBUTTONUP;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
      SDL_PushEvent(&event);
      taps_.pop_front();
    }
  }

  void PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      window_.ProcessEvent(event);
      switch (event.type) {
        case SDL_QUIT:
          engine::Application::Quit();
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            engine::Application::SetFocused(false);
            // Lets go of keys and driving buttons at once, since their release may go to another
            // window.
            devices_.ReleaseAll();
            touch_.ReleaseAll();
          } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            engine::Application::SetFocused(true);
          } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Draw passes held only while over is true, so leaving the window lets go of the
            // driving buttons; the next motion event sets over again.
            pointer_.over = false;
          }
          break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            window_.ToggleFullscreen();
            break;
          }
          if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) {
            SaveF12Screenshot();
            break;
          }
          devices_.Handle(event);
          break;
        case SDL_MOUSEMOTION:
          pointer_.position = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
          pointer_.over = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            PressAt({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) {
            ReleaseAt({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
          }
          break;
        default:
          devices_.Handle(event);
          break;
      }
    }
  }

  void SaveF12Screenshot() {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch();
    // Only notes the file name; Draw saves it once the frame is painted. Milliseconds in the name
    // keep successive shots apart.
    wantF12_ = fmt::format("{}/screenshot-{}.png", engine::Paths::DataDir(),
                           std::chrono::duration_cast<std::chrono::milliseconds>(stamp).count());
  }

  // The interface and pointer work in window points and the renderer in pixels, which differ on
  // high-density displays. The order matters: the scene first, then the interface, with the touch
  // buttons on top as they are added last to the same list, then captures, then Present.
  void Draw() {
    const Vec2 points = window_.size();
    const Vec2 pixels = window_.drawableSize();
    engine::BuildSceneDrawList(runtime(), scene_);
    engine::BuildUiDrawList(runtime(), points, pointer_, ui_);
    renderer_.Draw(scene_, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    window_.BeginUiFrame();
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    painter_.Paint(ui_, draw);
    touch_.Update(points, pointer_.position, pointer_.held && pointer_.over);
    touch_.Paint(draw, ui_.scale);
    window_.RenderUi();
    // Captures come before Present, because a swap leaves the back buffer undefined.
    if (!wantF12_.empty()) {
      window_.SaveScreenshot(wantF12_);
      wantF12_.clear();
    }
    // The tiny allowance covers rounding in summed frame times: with after at 1, a clock at
    // 0.9999999999 still counts.
    if (!options_.screenshot.empty() && !screenshotDone_ && runtime().unscaledTime() + 1e-9 >= options_.after) {
      window_.SaveScreenshot(options_.screenshot);
      screenshotDone_ = true;
      session_->RequestStop();
    }
    window_.Present();
  }

  engine::desktop::Window& window_;
  DesktopOptions options_;
  // Declared before renderer_ and painter_, which take it in the constructor; members are built in
  // this order and destroyed in reverse.
  engine::desktop::TextureCache textures_;
  engine::desktop::GlRenderer renderer_;
  engine::desktop::UiPainter painter_;
  engine::desktop::InputDevices devices_;
  TouchControls touch_;
  engine::SceneDrawList scene_;
  // Kept between frames: PressAt and ReleaseAt look buttons up in it before the next Draw rebuilds
  // it.
  engine::UiDrawList ui_;
  engine::UiPointer pointer_;
  std::deque<PendingTap> taps_;
  runner::Session* session_ = nullptr;
  bool screenshotDone_ = false;
  std::string wantF12_;
};

}  // namespace

// Both halves must be used up by stoi: "1280x720" gives 4 and 3 characters and passes, "1280x720p"
// leaves one over and fails. width and height are written only on success.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  try {
    size_t used = 0;
    const int w = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    const int h = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int RunDesktop(const runner::Options& options, const DesktopOptions& desktop, std::ostream& out, std::ostream& err) {
  engine::desktop::Window window;
  engine::desktop::WindowOptions windowOptions;
  windowOptions.width = desktop.width;
  windowOptions.height = desktop.height;
  windowOptions.vsync = desktop.vsync && desktop.screenshot.empty();
  if (const std::string problem = window.Open(windowOptions); !problem.empty()) {
    err << "curbside: " << problem << "; run with --headless to play without a window\n";
    return kNoDisplay;
  }
  // Declared after the window and before the session, so the session goes first and the window
  // last when the function returns, early returns included.
  DesktopFrontEnd frontEnd(window, desktop);
  if (!frontEnd.Init()) {
    err << "curbside: no OpenGL 3.3: the renderer's shaders do not build; run with --headless to play without a window\n";
    return kNoDisplay;
  }
  engine::Application::SetEscapeIsBackKey(true);
  engine::Application::SetDesktopOpener(true);
  runner::Session session(options, out, err);
  session.SetFrontEnd(&frontEnd);
  frontEnd.Attach(session);
  if (!session.Start()) return static_cast<int>(runner::ExitCode::StartFailed);
  runner::ExitCode code = runner::ExitCode::Ok;
  if (!options.script.empty()) {
    if (options.script == "-") {
      code = session.RunScript(std::cin, "<stdin>");
    } else {
      std::ifstream script(options.script);
      if (!script) {
        err << "curbside: cannot read script " << options.script << "\n";
        return static_cast<int>(runner::ExitCode::ScriptError);
      }
      code = session.RunScript(script, options.script);
    }
    // After a good script, a run with a screenshot goes on only until it is taken; without one,
    // the player takes over.
    if (code == runner::ExitCode::Ok) frontEnd.FinishScreenshot();
    if (code == runner::ExitCode::Ok && desktop.screenshot.empty()) frontEnd.RunInteractive();
  } else {
    frontEnd.RunInteractive();
  }
  session.SetFrontEnd(nullptr);
  if (!desktop.screenshot.empty() && !frontEnd.screenshotDone()) {
    err << "curbside: the run ended before the screenshot at " << desktop.after << " s\n";
    return static_cast<int>(runner::ExitCode::ScriptError);
  }
  return static_cast<int>(code);
}

}  // namespace desktop
