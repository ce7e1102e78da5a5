// The engine-level script commands: time, input, preferences, scenes, dumps.
#include <ostream>
#include <spdlog/fmt/fmt.h>

#include "engine/core/scene_io.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "runner/command_table.h"
#include "runner/numbers.h"
#include "runner/session.h"

namespace runner {

// Returns true even when the run stops partway through the wait; RunScript then notices the stop
// itself. A wait of 0 is valid and runs no frame.
bool WaitCommand(Session& session, const Args& args, std::string& error) {
  double seconds = 0;
  if (!ParseNumber(args[0], seconds) || seconds < 0) {
    error = fmt::format("expected a number of seconds (finite, 0 or more), got \"{}\"", args[0]);
    return false;
  }
  session.RunSeconds(seconds);
  return true;
}

bool FramesCommand(Session& session, const Args& args, std::string& error) {
  long long count = 0;
  if (!ParseInteger(args[0], count) || count < 0) {
    error = fmt::format("expected a frame count, got \"{}\"", args[0]);
    return false;
  }
  session.RunFrames(static_cast<long>(count));
  return true;
}

// The object is looked up here only to turn a wrong path or a missing Button into a script error.
// The press itself is queued by path, not by the object found.
bool ClickCommand(Session& session, const Args& args, std::string& error) {
  engine::GameObject* object = engine::scene_io::FindByPath(session.runtime(), args[0], true);
  if (!object) {
    error = fmt::format("no object at \"{}\"", args[0]);
    return false;
  }
  if (!object->GetComponent<engine::Button>()) {
    error = fmt::format("\"{}\" has no Button", args[0]);
    return false;
  }
  // A press at the seam, as a pointer on the button would give; hidden and locked buttons
  // are refused there with a warning.
  session.backend().QueueButtonPress(args[0]);
  // Delivers the queued press now, without running a frame, so the next script line already
  // follows the click. The other input commands poll for the same reason.
  session.engine().PollEvents();
  return true;
}

bool TapCommand(Session& session, const Args& args, std::string& error) {
  double x = 0;
  double y = 0;
  if (!ParseNumber(args[0], x) || !ParseNumber(args[1], y)) {
    error = fmt::format("expected pixels X Y from the top-left corner, got \"{}\" \"{}\"", args[0], args[1]);
    return false;
  }
  // A press and a release at one point, as a quick finger or a mouse click makes them.
  const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
  // Down must be queued before Up. Both go out in the single poll below, so no frame runs between
  // them.
  session.backend().QueuePointer({engine::PointerEvent::kMouse, engine::PointerPhase::Down, at});
  session.backend().QueuePointer({engine::PointerEvent::kMouse, engine::PointerPhase::Up, at});
  session.engine().PollEvents();
  return true;
}

// Down and up are separate commands so that a script can hold a key over time: key NAME down, then
// wait 2, then key NAME up.
bool KeyCommand(Session& session, const Args& args, std::string& error) {
  const auto key = engine::Input::KeyFromName(args[0]);
  if (!key) {
    error = fmt::format("unknown key \"{}\"", args[0]);
    return false;
  }
  if (args[1] != "down" && args[1] != "up") {
    error = "expected down or up";
    return false;
  }
  session.backend().QueueKey(*key, args[1] == "down");
  session.engine().PollEvents();
  return true;
}

// Changes the backend's network state; the poll then lets the engine pick it up before the next
// command runs.
bool NetworkCommand(Session& session, const Args& args, std::string& error) {
  using Reachability = engine::NetworkReachability;
  if (args[0] != "on" && args[0] != "off") {
    error = "expected on or off";
    return false;
  }
  session.backend().SetReachability(args[0] == "on" ? Reachability::ReachableViaLocalAreaNetwork
                                                     : Reachability::NotReachable);
  session.engine().PollEvents();
  return true;
}

bool PrefCommand(Session& session, const Args& args, std::string& error) {
  // The table admits two or three arguments for both forms, so the exact count is tested here.
  // "pref set KEY" and "pref get KEY EXTRA" both fall through to the usage error.
  if (args[0] == "set" && args.size() == 3) {
    long long number = 0;
    // The text decides the stored type. A whole number within 32 bits becomes an integer, so 007
    // is stored as 7; anything else stays a string, such as 1.5 or 3000000000.
    if (ParseInteger(args[2], number) && number >= INT32_MIN && number <= INT32_MAX) {
      engine::Prefs::SetInt(args[1], static_cast<int32_t>(number));
    } else {
      engine::Prefs::SetString(args[1], args[2]);
    }
    engine::Prefs::Flush();
    return true;
  }
  if (args[0] == "get" && args.size() == 2) {
    const auto value = engine::Prefs::Peek(args[1]);
    std::string shown = "(none)";
    if (value && std::holds_alternative<int32_t>(*value)) shown = std::to_string(std::get<int32_t>(*value));
    // Strings are printed as JSON, with quotes. That keeps the string "5" apart from the integer
    // 5, and a stored "(none)" apart from a key that has no value.
    if (value && std::holds_alternative<std::string>(*value)) shown = engine::Json(std::get<std::string>(*value)).dump();
    session.out() << "pref " << args[1] << " = " << shown << "\n";
    return true;
  }
  error = "usage: pref set KEY VALUE | pref get KEY";
  return false;
}

bool LoadCommand(Session& session, const Args& args, std::string& error) {
  // Checked first so that a misspelt scene name fails on its own script line, before any load is
  // requested.
  if (!engine::scene_io::SceneExists(args[0])) {
    error = fmt::format("no scene \"{}\"", args[0]);
    return false;
  }
  engine::SceneManager::LoadScene(args[0]);
  session.RunFrames(1);  // the load happens at the end of this frame
  return true;
}

bool DumpCommand(Session& session, const Args& args, std::string& error) {
  if (args.empty()) {
    session.out() << engine::scene_io::DumpTree(session.runtime()).dump(2) << "\n";
    return true;
  }
  // Report names win over object paths: an object whose path is just "game" cannot be dumped by
  // that word, because the game report answers first.
  for (const DumpSubject& subject : DumpSubjects()) {
    if (subject.name == args[0]) {
      session.out() << subject.report(session) << "\n";
      return true;
    }
  }
  engine::GameObject* object = engine::scene_io::FindByPath(session.runtime(), args[0], true);
  if (!object) {
    error = fmt::format("no object at \"{}\"", args[0]);
    return false;
  }
  session.out() << engine::scene_io::DumpObject(*object).dump(2) << "\n";
  return true;
}

bool QuitCommand(Session& session, const Args&, std::string&) {
  session.RequestStop();
  return true;
}

}  // namespace runner
