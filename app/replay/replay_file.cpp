/*
 * Stores recordings as JSON and reads them back. WriteReplayFile turns each session into an object
 * under a header with the format name and content hash. ReadReplayFile checks that header first,
 * then hands each entry to ReadSession, which checks types and ranges before the session is kept.
 * The two sides must agree on key names and on step hashes being hexadecimal text, so a change to
 * one needs the same change in the other.
 */
#include "replay/replay_file.h"

#include <spdlog/fmt/fmt.h>

#include "platform/files.h"
#include "platform/json.h"

namespace replay {

namespace {
// Compared as a whole on reading, so a file with any other format text, including another number
// at the end, is refused.
constexpr const char* kFormat = "curbside replay 1";

// Null stands for "no file" and stays distinct from an empty string, which is a file with no
// content.
engine::Json Optional(const std::optional<std::string>& text) {
  return text ? engine::Json(*text) : engine::Json(nullptr);
}

bool ReadOptional(const engine::Json& json, const char* key, std::optional<std::string>& out) {
  // A missing key counts as null and leaves `out` untouched; that reads as "no file" because
  // ReadSession's caller passes a fresh session. Only a value of another type fails.
  if (!json.contains(key) || json[key].is_null()) return true;
  if (!json[key].is_string()) return false;
  out = json[key].get<std::string>();
  return true;
}

bool ReadSession(const engine::Json& json, RecordedSession& session, std::string& error) {
  // Missing keys, wrong types and malformed step hashes all throw, and the handler below turns
  // them into an error text. A failed read can leave the session partly filled, so the caller must
  // drop it.
  try {
    const engine::Json& start = json.at("start");
    session.start.seed = start.at("seed").get<uint64_t>();
    session.start.scene = start.at("scene").get<std::string>();
    session.start.level = start.at("level").get<int32_t>();
    session.start.dayNight = start.at("dayNight").get<int32_t>();
    if (!ReadOptional(start, "save", session.start.save) || !ReadOptional(start, "prefs", session.start.prefs)) {
      error = "save and prefs must be text or null";
      return false;
    }
    session.frameTime = json.at("frameTime").get<float>();
    session.frames = json.at("frames").get<long>();
    for (const engine::Json& entry : json.at("inputs")) {
      auto input = engine::InputEventFromJson(entry, error);
      if (!input) return false;
      session.inputs.push_back(std::move(*input));
    }
    // Parsed in base 16 to match the writer: "00000000000000ff" becomes 255.
    for (const engine::Json& step : json.at("steps")) session.steps.push_back(std::stoull(step.get<std::string>(), nullptr, 16));
    for (const engine::Json& second : json.at("seconds")) session.seconds.push_back(second.get<std::string>());
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The condition is written as a negated range so that NaN, which fails every comparison, is
  // rejected too. A positive frame time keeps the later division in FramesPerSecond valid. Fewer
  // step hashes than frames are accepted, more are not.
  if (!(session.frameTime > 0 && session.frameTime <= 1) || session.frames < 0 ||
      static_cast<long>(session.steps.size()) > session.frames) {
    error = "frame time, frame count or step hashes out of range";
    return false;
  }
  return true;
}
}  // namespace

bool WriteReplayFile(const std::string& path, const ReplayFile& file, std::string& error) {
  engine::Json sessions = engine::Json::array();
  for (const RecordedSession& session : file.sessions) {
    engine::Json inputs = engine::Json::array();
    for (const engine::StampedInput& input : session.inputs) inputs.push_back(engine::InputEventToJson(input));
    engine::Json steps = engine::Json::array();
    // Sixteen digits with leading zeros, so 255 is written as "00000000000000ff" and each hash has
    // the same width.
    for (const uint64_t step : session.steps) steps.push_back(fmt::format("{:016x}", step));
    sessions.push_back({{"start",
                         {{"seed", session.start.seed},
                          {"scene", session.start.scene},
                          {"level", session.start.level},
                          {"dayNight", session.start.dayNight},
                          {"save", Optional(session.start.save)},
                          {"prefs", Optional(session.start.prefs)}}},
                        {"frameTime", session.frameTime},
                        {"frames", session.frames},
                        {"inputs", inputs},
                        {"seconds", session.seconds},
                        {"steps", steps}});
  }
  const engine::Json json = {{"format", kFormat}, {"content", file.content}, {"sessions", sessions}};
  if (!engine::files::WriteAllText(path, json.dump() + "\n")) {
    error = fmt::format("cannot write {}", path);
    return false;
  }
  return true;
}

bool ReadReplayFile(const std::string& path, ReplayFile& file, std::string& error) {
  const auto text = engine::files::ReadAllText(path);
  if (!text) {
    error = fmt::format("cannot read {}", path);
    return false;
  }
  std::string parseError;
  const auto json = engine::ParseJson(*text, &parseError);
  // The order of the tests matters: the text must have parsed and be an object before a key can be
  // looked up in it.
  if (!json || !json->is_object() || json->value("format", "") != kFormat) {
    error = fmt::format("{} is not a replay file{}", path, parseError.empty() ? "" : ": " + parseError);
    return false;
  }
  if (!json->contains("content") || !(*json)["content"].is_string() || !json->contains("sessions") ||
      !(*json)["sessions"].is_array()) {
    error = fmt::format("{}: no content hash or sessions", path);
    return false;
  }
  file.content = (*json)["content"].get<std::string>();
  // Sessions from an earlier use of `file` are dropped. If a later entry fails, the ones read
  // before it remain, so the contents count only when the result is true.
  file.sessions.clear();
  for (size_t i = 0; i < (*json)["sessions"].size(); ++i) {
    RecordedSession session;
    if (!ReadSession((*json)["sessions"][i], session, error)) {
      // The inner message is wrapped with the path and a session number counted from 1.
      error = fmt::format("{}: session {}: {}", path, i + 1, error);
      return false;
    }
    file.sessions.push_back(std::move(session));
  }
  return true;
}

}  // namespace replay
