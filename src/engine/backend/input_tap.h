#pragma once
// Backends that wrap another one at the event seam: RecordingBackend writes down every event
// the inner backend hands the engine; ReplayBackend hands the engine a recorded list instead
// of the inner backend's events. Clock, presenting and audio stay the inner backend's.
#include <memory>
#include <vector>

#include "engine/backend/input_recording.h"

namespace engine {

// The clock, presenting and audio of the wrapped backend, passed through.
class WrappingBackend : public Backend {
 public:
  explicit WrappingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

  std::string_view name() const override { return inner_->name(); }
  bool Open(std::string& error) override { return inner_->Open(error); }
  void Present(const FrameView& view) override { inner_->Present(view); }
  void EndFrame() override { inner_->EndFrame(); }
  AudioDevice& audio() override { return inner_->audio(); }

 protected:
  std::unique_ptr<Backend> inner_;
};

class RecordingBackend final : public WrappingBackend {
 public:
  explicit RecordingBackend(std::unique_ptr<Backend> inner) : WrappingBackend(std::move(inner)) {}

  void PollEvents(BackendEvents& sink) override;
  float BeginFrame() override;

  const std::vector<StampedInput>& inputs() const { return inputs_; }
  long framesBegun() const { return frames_; }

 private:
  class Tap;
  std::vector<StampedInput> inputs_;
  long frames_ = 0;
  bool polled_ = false;
};

class ReplayBackend final : public WrappingBackend {
 public:
  ReplayBackend(std::unique_ptr<Backend> inner, std::vector<StampedInput> inputs)
      : WrappingBackend(std::move(inner)), inputs_(std::move(inputs)) {}

  // Delivers the recorded events that are due; the inner backend's own events are dropped.
  void PollEvents(BackendEvents& sink) override;
  float BeginFrame() override;

  long framesBegun() const { return frames_; }
  bool finished() const { return next_ >= inputs_.size(); }

 private:
  std::vector<StampedInput> inputs_;
  size_t next_ = 0;
  long frames_ = 0;
  bool polled_ = false;
};

}  // namespace engine
