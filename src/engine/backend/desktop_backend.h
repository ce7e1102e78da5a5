#pragma once
// The desktop backend: a window, keyboard, mouse, touch and game controllers, and a sound
// device (SdlAudioDevice). This stub stands in a build without the desktop libraries: Open
// refuses, so `curbside` without --headless says so and exits. The window is
// engine/desktop/sdl_backend.h.
#include "engine/backend/backend.h"
#include "engine/backend/sdl_audio_device.h"

namespace engine {

class DesktopBackend final : public Backend {
 public:
  std::string_view name() const override { return "desktop"; }
  bool Open(std::string& error) override;
  void PollEvents(BackendEvents& /*sink*/) override {}
  float BeginFrame() override { return 1.0f / 60.0f; }
  void Present(const FrameView& /*view*/) override {}
  void EndFrame() override {}
  AudioDevice& audio() override { return audio_; }

 private:
  SdlAudioDevice audio_;
};

}  // namespace engine
