// The save file reader: any bytes either give a record that writes back and reads back the
// same, or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/json.h"
#include "state/krt_save_load.h"
#include "state/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::Json> json = engine::ParseJson(text);
  if (!json) return 0;
  SaveData record;
  std::string error;
  if (!ReadSaveData(*json, record, error)) return 0;
  const std::string canonical = SaveDataToCanonicalText(record);
  KRT_SaveLoad::HashGenerator(canonical);
  SaveData again;
  const std::optional<engine::Json> reread = engine::ParseJson(canonical);
  if (!reread || !ReadSaveData(*reread, again, error) || !(again == record)) std::abort();
  return 0;
}
