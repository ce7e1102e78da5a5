/*
 * Handles what happens when the player's car hits things and when a passenger reaches a target.
 * Bumped obstacles share one hit count, flash and sound an alarm, and the failing hit asks the
 * gameplay controller for its failure panel. A traffic car loses the level at the first contact.
 * Targets react once to a person, then hide and stop that person's navigation.
 */
#include "gameplay/hazards.h"

#include <string>

#include "gameplay/krt_game_controller.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/rendering.h"
#include "state/game_manager.h"

// Shared by all obstacles, so hits on different ones add up; count1 belongs to one obstacle and
// counts its colour flips.
int32_t gameOver::Count = 0;

namespace {
constexpr const char* kPlayerCarTag = "Vehicle";

// Compares squared distance, alpha included, so tiny rounding errors still pass: one channel off
// by 0.001 gives 0.000001, which is already not white.
bool IsWhite(const engine::Color& c) {
  const float dr = c.r - 1, dg = c.g - 1, db = c.b - 1, da = c.a - 1;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

void gameOver::Start() {
  Count = 0;
  count1 = 0;
  if (engine::Text* text = hitcount.get()) text->text = std::to_string(Count);
}

void gameOver::OnDisable() { flashing_ = false; }  // hiding the obstacle ends its chain

void gameOver::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(kPlayerCarTag)) Hit();
}

void gameOver::Hit() {
  count1 = 0;
  engine::log::Info("hhhhhsdfask333");
  // Tested before the increment: when the fifth hit fails the level, Count is still 4 here.
  // Equality makes the request once, and later hits only raise the count.
  if (Count == kFailingHit - 1) {
    KRT_GameController* controller = KRT_GameController::instance.get();
    if (controller) {
      controller->ShowBumpFailure();
    } else {
      engine::log::Warning("gameOver: fifth hit with no gameplay controller; no failure panel");
    }
  }
  Count += 1;
  if (engine::Text* text = hitcount.get()) text->text = std::to_string(Count);
  if (KRT_GameController* controller = KRT_GameController::instance.get()) controller->PlayOnFx(bumpSound);
  // A hit during a flash stops the running chain and restores the colour it began with. Otherwise
  // two chains would flip the same material, and a colour from mid-flash could be saved as the
  // starting one.
  if (flashing_) {
    StopSequence(chain_);
    SetColour(chainStart_);
  } else {
    chainStart_ = colour();
  }
  flashing_ = true;
  chain_ = StartSequence(HitAlarm());
  engine::SetActive(alaramsound, true);
  // The name must match the one given to Op in RegisterHazardTypes.
  Invoke("soundofff", kAlarmSeconds);
}

void gameOver::soundofff() { engine::SetActive(alaramsound, false); }

// Counts after each wait, so the last colour also stays for a full interval before the flash ends.
engine::Sequence gameOver::HitAlarm() {
  for (;;) {
    SetColour(IsWhite(colour()) ? engine::Color::Red() : engine::Color::White());
    co_await engine::WaitForSeconds{kFlipSeconds};
    count1 += 1;
    if (count1 >= kFlips) break;
  }
  flashing_ = false;
  co_await engine::NextFrame{};
}

engine::Color gameOver::colour() const {
  const auto* renderer = GetComponent<engine::MeshRenderer>();
  return renderer ? renderer->material.color : engine::Color::White();
}

void gameOver::SetColour(const engine::Color& colour) {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->material.color = colour;
}

void Traffichit::OnCollisionEnter(const engine::Collision& collision) {
  engine::log::Info("Collided");
  if (collision.gameObject && collision.gameObject->CompareTag(kPlayerCarTag) &&
      gameObject().CompareTag("TrafficCar")) {
    if (KRT_GameController* controller = KRT_GameController::instance.get()) controller->PlayOnFx(crashSound);
    GameManager::Instance().GameLoose(0);
  }
}

// isTriggered makes this a one-time event. The agent is kept in nav so that delayoff can switch it
// off again later.
void AllCollisions::OnTriggerEnter(engine::Collider& other) {
  if (isTriggered || !gameObject().CompareTag("Target") || !other.gameObject().CompareTag("Human")) return;
  nav = other.gameObject().GetComponent<engine::NavMeshAgent>();
  engine::log::Info("Intrigger");
  if (auto* own = GetComponent<engine::Collider>()) own->set_enabled(false);
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->set_enabled(false);
  if (engine::NavMeshAgent* agent = nav.get()) agent->set_enabled(false);
  isTriggered = true;
}

void AllCollisions::delayoff() {
  if (engine::NavMeshAgent* agent = nav.get()) agent->set_enabled(false);
}

void RegisterHazardTypes() {
  engine::RegisterComponent<gameOver>("gameOver")
      .Field("hitcount", &gameOver::hitcount)
      .Field("count1", &gameOver::count1)
      .Field("alaramsound", &gameOver::alaramsound)
      .Field("bumpSound", &gameOver::bumpSound)
      .Op("soundofff", &gameOver::soundofff);
  engine::RegisterComponent<Traffichit>("Traffichit").Field("crashSound", &Traffichit::crashSound);
  engine::RegisterComponent<AllCollisions>("AllCollisions")
      .Field("nav", &AllCollisions::nav)
      .Field("isTriggered", &AllCollisions::isTriggered)
      .Op("delayoff", &AllCollisions::delayoff);
}
