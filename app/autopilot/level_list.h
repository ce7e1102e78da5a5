#pragma once
// Which levels an autoplay run plays: "1-5,16,20-22", or every level the gameplay scene
// holds data for.
#include <string>
#include <vector>

namespace autopilot {

// The level numbers whose entry in the scene's gameplay controller names a level root.
std::vector<int> LevelsWithData(const std::string& assetsDir, const std::string& sceneName);

// Parses a list of numbers and ranges; false with `error` for anything else (empty parts,
// reversed ranges, numbers outside 1..1000).
bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);

}  // namespace autopilot
