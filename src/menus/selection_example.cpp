/*
 * Builds the showroom's copies at start, all at one pose and inactive, then shows one by index.
 * The spawned list runs parallel to the template list, so an index means the same vehicle in both.
 * Browsing changes the index and goes through the same show step, while choosing stores the index
 * before the next scene starts loading.
 */
#include "menus/selection_example.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log.h"
#include "state/preference_keys.h"

void SelectionExample::Start() { CreateVehicles(); }

void SelectionExample::CreateVehicles() {
  engine::Transform* spot = spawnPosition.get();
  if (!spot) engine::log::Error("SelectionExample has no spawnPosition; vehicles are placed at the origin");
  const engine::Vec3 position = spot ? spot->position() : engine::Vec3{};
  const engine::Quat rotation = spot ? spot->rotation() : engine::Quat{1, 0, 0, 0};
  for (const engine::Ref<engine::GameObject>& entry : spawnableVehicles) {
    engine::GameObject* vehicle = entry.get();
    if (!vehicle) {
      // Keep the index of every later vehicle the same as in the other selections.
      engine::log::Error(fmt::format("SelectionExample: vehicle template {} is missing", _spawnedVehicles.size()));
      _spawnedVehicles.emplace_back(nullptr);
      continue;
    }
    engine::GameObject* copy = Spawn(vehicle, position, rotation);
    copy->SetActive(false);
    _spawnedVehicles.emplace_back(copy);
  }
  // Checked after the list is filled, because its size is the bound. With no templates the index
  // still becomes 0, but no error is logged.
  if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(_spawnedVehicles.size())) {
    if (!_spawnedVehicles.empty()) {
      engine::log::Error(fmt::format("SelectionExample: selectedIndex {} names no vehicle; showing the first",
                                     selectedIndex));
    }
    selectedIndex = 0;
  }
  ShowSelected();
}

engine::GameObject* SelectionExample::Spawn(engine::GameObject* vehicle, engine::Vec3 position,
                                            engine::Quat rotation) {
  engine::GameObject* copy = engine::Instantiate(*vehicle);
  copy->transform().SetPositionAndRotation(position, rotation);
  return copy;
}

void SelectionExample::ShowSelected() {
  for (const engine::Ref<engine::GameObject>& copy : _spawnedVehicles) {
    if (copy) copy->SetActive(false);
  }
  if (selectedIndex >= 0 && selectedIndex < static_cast<int32_t>(_spawnedVehicles.size())) {
    // A null slot keeps its turn in the browsing order and shows nothing.
    if (engine::GameObject* shown = _spawnedVehicles[static_cast<size_t>(selectedIndex)].get()) shown->SetActive(true);
  }
}

void SelectionExample::NextVehicle() {
  selectedIndex += 1;
  // With three copies, index 2 steps to 3, which is above 2 and wraps to 0. An empty list also
  // gives 0.
  if (selectedIndex > static_cast<int32_t>(_spawnedVehicles.size()) - 1) selectedIndex = 0;
  ShowSelected();
}

void SelectionExample::PreviousVehicle() {
  selectedIndex -= 1;
  // With three copies, 0 steps to -1 and wraps to 2.
  if (selectedIndex < 0) selectedIndex = static_cast<int32_t>(_spawnedVehicles.size()) - 1;
  // With no copies there is nothing to show; keep the index usable.
  if (selectedIndex < 0) selectedIndex = 0;
  ShowSelected();
}

void SelectionExample::SelectVehicle() {
  pref_keys::SelectedIndex.Set(selectedIndex);
  StartSequence(LevelStart());
}

engine::Sequence SelectionExample::LevelStart() {
  async = engine::SceneManager::LoadSceneAsync("LevelSelection");
  co_await engine::WaitForLoad{async.get()};
}
