// `dump audio`: what the level's sound sources asked for, and, when the backend's sound device
// is the SDL mixer, what it was asked to play, so a window run can compare the two.
#include "engine/audio/audio_state.h"
#include "engine/backend/sdl_audio_device.h"
#include "engine/engine.h"
#include "platform/json.h"
#include "runner/command_table.h"
#include "runner/session.h"

namespace runner {

std::string AudioReport(Session& session) {
  engine::Json requested = engine::Json::array();
  for (const engine::audio::PlayRecord& record : engine::audio::History()) {
    if (record.event != engine::audio::Event::Play && record.event != engine::audio::Event::PlayOneShot) continue;
    requested.push_back({{"object", record.object},
                         {"clip", record.clip},
                         {"loop", record.event == engine::audio::Event::Play && record.loop},
                         {"group", std::string(engine::audio::GroupName(record.group))}});
  }
  engine::Json report{{"paused", engine::audio::Output().paused}, {"requested", std::move(requested)}};
  auto* mixer = dynamic_cast<engine::SdlAudioDevice*>(&session.engine().backend().audio());
  if (!mixer) {
    report["mixer"] = nullptr;
    return report.dump(2);
  }
  engine::Json started = engine::Json::array();
  for (const engine::SdlAudioDevice::Started& voice : mixer->started()) {
    started.push_back({{"object", voice.object},
                       {"clip", voice.clip},
                       {"loop", voice.loop},
                       {"mixerVolume", voice.mixerVolume}});
  }
  report["mixer"] = {{"opened", mixer->opened()}, {"started", std::move(started)}};
  return report.dump(2);
}

}  // namespace runner
