/*
 * Holds the script language's vocabulary and cuts its lines into words. Both tables are built on
 * first use and never change afterwards, so the pointers FindCommand gives into the command table
 * stay good for the rest of the run.
 */
#include "runner/command_table.h"

namespace runner {

// Every script command, in one place. Other areas add their rows here.
const std::vector<Command>& CommandTable() {
  // The two numbers follow the usage text: the fewest and the most words after the name. `pref`
  // has 2 and 3, since `get KEY` is two words and `set KEY VALUE` three; a handler's new form must
  // fit the range here too.
  static const std::vector<Command> table = {
      {"wait", "wait SECONDS", 1, 1, WaitCommand},
      {"frames", "frames N", 1, 1, FramesCommand},
      {"click", "click PATH", 1, 1, ClickCommand},
      {"key", "key NAME down|up", 2, 2, KeyCommand},
      {"tap", "tap X Y", 2, 2, TapCommand},
      {"network", "network on|off", 1, 1, NetworkCommand},
      {"pref", "pref set KEY VALUE | pref get KEY", 2, 3, PrefCommand},
      {"load", "load SCENE", 1, 1, LoadCommand},
      {"dump", "dump [PATH | SUBJECT]", 0, 1, DumpCommand},
      {"quit", "quit", 0, 0, QuitCommand},
      {"adsim", "adsim set KEY VALUE | adsim click TYPE | adsim keys", 1, 3, AdSimCommand},
      {"drive", "drive THROTTLE STEER [BRAKE] [HANDBRAKE]", 2, 4, DriveCommand},
      {"getin", "getin", 0, 0, GetInCommand},
      {"getout", "getout", 0, 0, GetOutCommand},
      {"task", "task", 0, 0, TaskCommand},
      {"lose", "lose [REASON]", 0, 1, LoseCommand},
      {"driveroute", "driveroute PATH [SPEED]", 1, 2, DriveRouteCommand},
      {"driveto", "driveto PATH [SPEED]", 1, 2, DriveToCommand},
      {"level", "level N", 1, 1, LevelCommand},
  };
  return table;
}

// State reports for `dump SUBJECT`. Other areas add their rows here.
const std::vector<DumpSubject>& DumpSubjects() {
  static const std::vector<DumpSubject> subjects = {
      {"bodies", BodiesReport},
      {"game", GameReport},
      {"ads", AdsReport},
      {"hazards", HazardsReport},
      {"rides", RidesReport},
      {"audio", AudioReport},
  };
  return subjects;
}

// Exact and case-sensitive; null when no row has the name.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : CommandTable()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// A blank or comment-only line succeeds with no words. On failure `words` keeps those read before
// the open quote.
bool SplitWords(std::string_view line, Args& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;  // a comment, unless inside quotes
    std::string word;
    if (line[i] == '"') {
      // No escapes: the next quote ends the word, so it cannot contain one, while blanks and `#`
      // are kept and `""` gives an empty word.
      const size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "unterminated quote";
        return false;
      }
      word = std::string(line.substr(i + 1, end - i - 1));
      // No blank is needed after the closing quote: `"a b"c` gives `a b` and `c`.
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

}  // namespace runner
