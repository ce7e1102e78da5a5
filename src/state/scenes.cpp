/*
 * Ties scene values to their names twice: SceneName for code, the registered enumeration for scene
 * files. Both lists are kept by hand, so a new scene must be added to each.
 */
#include "state/scenes.h"

#include "platform/registry.h"

std::string_view SceneName(Scenes scene) {
  switch (scene) {
    case Scenes::SplashScreen: return "SplashScreen";
    case Scenes::MainMenu: return "MainMenu";
    case Scenes::LevelSelection: return "LevelSelection";
    case Scenes::CarSelection: return "CarSelection";
    case Scenes::GamePlay: return "GamePlay";
    case Scenes::GamePlayNight: return "GamePlayNight";
  }
  // Reached only by a value cast from outside 0 to 5; without a default case, compilers can warn
  // about a scene missing above.
  return {};
}

void RegisterScenesEnum() {
  engine::RegisterEnum<Scenes>("Scenes", {{"SplashScreen", 0},
                                          {"MainMenu", 1},
                                          {"LevelSelection", 2},
                                          {"CarSelection", 3},
                                          {"GamePlay", 4},
                                          {"GamePlayNight", 5}});
}
