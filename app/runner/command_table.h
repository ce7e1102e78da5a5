#pragma once
// The script language: one command per line, '#' starts a comment.
#include <string>
#include <string_view>
#include <vector>

namespace runner {

class Session;
using Args = std::vector<std::string>;
// Returns false with `error` set when the command cannot be carried out as written.
using CommandFn = bool (*)(Session& session, const Args& args, std::string& error);

struct Command {
  std::string_view name;
  std::string_view usage;
  int minArgs;
  int maxArgs;
  CommandFn run;
};

const std::vector<Command>& CommandTable();

// `dump WORD` shows one of these state reports when WORD names one; otherwise WORD is an
// object path. Each returns the report as JSON text.
struct DumpSubject {
  std::string_view name;
  std::string (*report)(Session& session);
};
const std::vector<DumpSubject>& DumpSubjects();
const Command* FindCommand(std::string_view name);
// Splits a script line into words; "quoted words" may hold spaces and '#'; elsewhere '#'
// starts a comment.
bool SplitWords(std::string_view line, Args& words, std::string& error);

// Command bodies, by area.
bool WaitCommand(Session&, const Args&, std::string&);
bool FramesCommand(Session&, const Args&, std::string&);
bool ClickCommand(Session&, const Args&, std::string&);
bool KeyCommand(Session&, const Args&, std::string&);
bool TapCommand(Session&, const Args&, std::string&);
bool NetworkCommand(Session&, const Args&, std::string&);
bool PrefCommand(Session&, const Args&, std::string&);
bool LoadCommand(Session&, const Args&, std::string&);
bool DumpCommand(Session&, const Args&, std::string&);
bool QuitCommand(Session&, const Args&, std::string&);
bool DriveCommand(Session&, const Args&, std::string&);
bool GetInCommand(Session&, const Args&, std::string&);
bool GetOutCommand(Session&, const Args&, std::string&);
std::string BodiesReport(Session& session);

// Game commands and reports.
bool TaskCommand(Session&, const Args&, std::string&);
bool LoseCommand(Session&, const Args&, std::string&);
bool DriveRouteCommand(Session& session, const Args& args, std::string& error);
std::string GameReport(Session&);

// Rides: driving to a named object, and the zones' and passengers' report.
bool DriveToCommand(Session&, const Args&, std::string&);
bool LevelCommand(Session&, const Args&, std::string&);
std::string RidesReport(Session&);

// Simulated ad SDK commands and report.
bool AdSimCommand(Session&, const Args&, std::string&);
std::string AdsReport(Session&);

// Obstacles, traffic cars and target markers of the gameplay scene.
std::string HazardsReport(Session&);

// The sound requests and, with the SDL mixer as the device, what it started.
std::string AudioReport(Session&);

}  // namespace runner
