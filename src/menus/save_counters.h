#pragma once
// Reads and changes of the current save record for the menus, safe when there is none.
#include <cstdint>

#include "state/save_data.h"

namespace save_counters {

// The record's counter, or the fresh record's value (with an error line) when there is no record.
int32_t Read(int32_t SaveData::*counter);
// Changes the current record in memory; without one it is reported and nothing changes.
SaveData* Current(const char* operation);
// Remove-ads, bought: set in the current record and saved at once, so quitting before the next
// win does not lose it.
void RemoveAds();

}  // namespace save_counters
