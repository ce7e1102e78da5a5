/*
 * Moves the character beside the current level's spawn point when the scene starts; levels count
 * from 1, so level 1 reads Levels[0], and a missing piece leaves the character where it is.
 */
#include "gameplay/world/level_site.h"

#include "gameplay/krt_game_controller.h"
#include "platform/transform.h"

namespace world {

void LevelSite::Start() {
  KRT_GameController* controller = KRT_GameController::Instance.get();
  if (!controller || !character) return;
  const int index = controller->currentLevel - 1;
  if (index < 0 || index >= static_cast<int>(controller->Levels.size())) return;
  engine::Transform* spawn = controller->Levels[index].PrimaryPlayer.SpawnPoint.get();
  if (!spawn) return;
  character->transform().SetPositionAndRotation(spawn->TransformPoint(offset), spawn->rotation());
}

}  // namespace world
