#pragma once
// A JSON picture of everything that outlives a scene: the game-state singleton, the current
// save record and the preference keys. The preference store cannot list its keys, so the
// per-vehicle purchase keys are shown for the names given.
#include <string>
#include <vector>

#include "platform/json.h"

engine::Json DumpGameState(const std::vector<std::string>& vehicleNames = {});
