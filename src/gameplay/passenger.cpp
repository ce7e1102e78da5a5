/*
 * Starts a delayed walk to Target and, separately, gives the held car back to the player.
 */
#include "gameplay/passenger.h"

#include "gameplay/game_objects.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"

void Passenger::Start() {
  nav = GetComponent<engine::NavMeshAgent>();
  Move();
}

void Passenger::Move() { StartSequence(MoveToTarget()); }

engine::Sequence Passenger::MoveToTarget() {
  engine::log::Info("calling MoveToTarget");
  co_await engine::WaitForSeconds{1};
  // Agent and Target are read only after the one-second wait, so a Target assigned or destroyed
  // meanwhile is taken into account.
  engine::NavMeshAgent* agent = nav.get();
  engine::Transform* target = Target.get();
  if (agent && target) agent->SetDestination(target->position());
}

void Passenger::ReadyToDrive() {
  GameObjects* registry = GameObjects::Instance.get();
  if (!registry) return;
  if (engine::Rigidbody* body = registry->playerRigid.get()) body->set_isKinematic(false);
  if (engine::Image* meter = registry->ParkingFill.get()) meter->set_fillAmount(0);
  // With both flags cleared, the next zone needs its own precise stop before it fills.
  registry->isParking = false;
  registry->isFixParking = false;
}
