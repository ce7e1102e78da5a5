#pragma once
// A city level for the benchmarks, written as scene data and loaded by the scene loader, so
// the measured world is built the way the game builds its own: N traffic cars (rigid body,
// box, door-handle trigger, car controller and AI driver from a template) driving waypoint
// loops round a block of 40 buildings, 12 pick-up and parking triggers on the road and 10
// waiting passengers on the kerb.
#include <filesystem>
#include <string>

namespace bench {

// The folder the benchmark scenes and templates are written to, made the assets folder, with
// logging to the console off and the game's types registered on the current engine.
const std::filesystem::path& BenchAssets();
// Writes scenes/CityN.json (N traffic cars) and the traffic-car template; returns the scene name.
std::string WriteCityScene(int cars);

}  // namespace bench
