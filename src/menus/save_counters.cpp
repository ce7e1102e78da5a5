/*
 * Gives menu code checked access to the one shared save record, logging an error when it is
 * absent.
 */
#include "menus/save_counters.h"

#include <spdlog/fmt/fmt.h>

#include "platform/log.h"
#include "state/krt_save_load.h"

namespace save_counters {

int32_t Read(int32_t SaveData::*counter) {
  if (SaveData* record = SaveData::Instance.get()) return record->*counter;
  engine::log::Error("No save record to read the level counters from; using fresh values");
  // A temporary default-constructed record supplies the member's initial value.
  return SaveData{}.*counter;
}

SaveData* Current(const char* operation) {
  SaveData* record = SaveData::Instance.get();
  if (!record) engine::log::Error(fmt::format("{}: no save record to change", operation));
  return record;
}

void RemoveAds() {
  SaveData* record = Current("RemoveAds");
  if (!record) return;
  record->RemoveAds = true;
  // Must follow the assignment, so that the saved progress includes the flag.
  KRT_SaveLoad::SaveProgress();
}

}  // namespace save_counters
