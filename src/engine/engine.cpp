/*
 * Each frame hands pending events on, runs the runtime with the time the backend returns, then
 * presents. Events come back through the private On... methods, which pass them to Input,
 * Application or a listener. The physics world is made on demand and may be freed mid-run, so
 * references to it should not be kept.
 */
#include "engine/engine.h"

#include <cassert>

#include <spdlog/fmt/fmt.h>

#include "engine/builtin_types.h"
#include "engine/core/scene_io.h"
#include "engine/physics/physics_world.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine {

namespace {
Engine* gEngine = nullptr;
}  // namespace

Engine::Engine(std::unique_ptr<Backend> backend, RuntimeOptions options) : backend_(std::move(backend)) {
  assert(!gEngine && "only one engine at a time");
  assert(backend_ && "an engine needs a backend");
  // Set before the runtime is built, so code its construction runs can already use Current().
  gEngine = this;
  RegisterBuiltinTypes();
  runtime_ = std::make_unique<Runtime>(options);
}

Engine::~Engine() {
  // A save that failed earlier gets a last chance before the process ends.
  if (const std::size_t waiting = files::RetryDeferredWrites()) {
    log::Error(fmt::format("files: {} file(s) could not be saved before quitting", waiting));
  }
  // The objects go first: their colliders still let go of the world as they die.
  runtime_.reset();
  physics_.reset();
  // Cleared last, because dying colliders look the world up through this pointer.
  gEngine = nullptr;
}

PhysicsWorld& Engine::physics() {
  if (!physics_) {
    physics_ = std::make_unique<PhysicsWorld>();
    runtime_->AddSystem(physics_.get());
  }
  return *physics_;
}

void Engine::FreePhysics() {
  if (!physics_) return;
  // reset() empties runtime_ before destroying the runtime, so a world freed by the last dying
  // collider finds nothing to unplug from.
  if (runtime_) runtime_->RemoveSystem(physics_.get());
  physics_.reset();
}

Engine* Engine::Current() { return gEngine; }

void Engine::PollEvents() { backend_->PollEvents(*this); }

void Engine::RunFrame() {
  PollEvents();
  runtime_->RunFrame(backend_->BeginFrame());
  backend_->Present(FrameView{*runtime_, runtime_->activeSceneName(), runtime_->frameCount()});
  backend_->EndFrame();
}

void Engine::OnKey(Input::KeyCode key, bool held) { Input::SetKey(key, held); }

void Engine::OnPointer(const PointerEvent& event) {
  if (pointerListener_) pointerListener_(event);
}

void Engine::OnController(const ControllerEvent& event) {
  if (controllerListener_) controllerListener_(event);
}

void Engine::OnFocus(bool focused) {
  // Both copies of the state change before the listener runs, so it reads the new value from
  // either.
  focused_ = focused;
  Application::SetFocused(focused);
  if (focusListener_) focusListener_(focused);
}

void Engine::OnReachability(Application::NetworkReachability reachability) {
  Application::SetInternetReachability(reachability);
}

void Engine::OnQuitRequested() { Application::Quit(); }

}  // namespace engine

namespace engine {

void Engine::OnButtonPress(std::string_view path) {
  GameObject* object = scene_io::FindByPath(*runtime_, path, true);
  // A missing object and one without a Button end in the same warning.
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) {
    log::Warning(fmt::format("click {}: no button there; not clicked", path));
  } else {
    PressButton(*button, path);
  }
}

}  // namespace engine
