/*
 * Turns the running game into a byte string and hashes it. StateBytes appends values in a fixed
 * order through Bytes, and StepHash folds such a string into 64 bits. The recorder and the replay
 * both call these, so adding, removing or reordering a field changes the hashes and recordings
 * made before no longer match.
 */
#include "replay/state_hash.h"

#include <type_traits>

#include "gameplay/krt_game_controller.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "state/game_manager.h"
#include "state/save_data.h"

namespace replay {

namespace {
class Bytes {
 public:
  template <class T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* raw = reinterpret_cast<const char*>(&value);
    text_.append(raw, sizeof(T));
  }
  void Put(const engine::Vec3& v) {
    Put(v.x);
    Put(v.y);
    Put(v.z);
  }
  void Put(const std::string& text) {
    // The length goes first so neighbouring texts cannot run together: "ab" then "c" differs from
    // "a" then "bc".
    Put(static_cast<uint64_t>(text.size()));
    text_ += text;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};
}  // namespace

std::string StateBytes() {
  Bytes bytes;
  bytes.Put(engine::Time::frameCount());
  bytes.Put(engine::Time::timeScale());
  bytes.Put(engine::SceneManager::ActiveSceneName());
  // Bodies are appended in the order they are found, so that order is part of the state too.
  for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
    bytes.Put(body->position());
    bytes.Put(body->velocity());
    bytes.Put(body->yaw());
    bytes.Put(body->angularVelocity());
    bytes.Put(body->isKinematic());
  }
  const GameManager& game = GameManager::Instance();
  bytes.Put(game.CurrentLevel);
  bytes.Put(game.Objectives);
  bytes.Put(game.GameStatus);
  if (const KRT_GameController* controller = KRT_GameController::instance.get()) {
    bytes.Put(controller->currentLevel);
    bytes.Put(controller->LevelTime);
    bytes.Put(controller->FinishCount);
    bytes.Put(controller->ObjectivesLeft);
  }
  bytes.Put(SaveData::Instance ? SaveDataToCanonicalText(*SaveData::Instance) : std::string("none"));
  return bytes.Take();
}

uint64_t StepHash(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast stops a negative char from being sign-extended and flipping the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace replay
