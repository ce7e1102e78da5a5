#pragma once
// Scene names the game holds as values, and the split of level numbers into city levels and
// parking-lot levels. Shared by the menus and gameplay.
#include <cstdint>
#include <string_view>

// The value names are the scene names.
enum class Scenes : int32_t {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  CarSelection = 3,
  GamePlay = 4,
  GamePlayNight = 5,
};

// The scene a value stands for; empty for a value outside the enumeration.
std::string_view SceneName(Scenes scene);

// Levels 1 to 15 are city levels; parking-lot levels count from here.
inline constexpr int32_t kFirstParkingLotLevel = 16;
constexpr bool IsParkingLotLevel(int32_t level) { return level >= kFirstParkingLotLevel; }

// Registers Scenes so scene files can name its values.
void RegisterScenesEnum();
