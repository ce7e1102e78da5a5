/*
 * Gives typed access to the preference store: integer keys fall back to their own `missing` value,
 * and vehicle purchases are strings stored under the bare vehicle name.
 */
#include "state/preference_keys.h"

#include "platform/prefs.h"

int32_t IntPreference::Get() const { return engine::Prefs::GetInt(std::string(key), missing); }

void IntPreference::Set(int32_t value) const { engine::Prefs::SetInt(std::string(key), value); }

namespace vehicle_purchase {

std::string Get(const std::string& vehicleName) { return engine::Prefs::GetString(vehicleName, ""); }

// The match is exact and case-sensitive; any other text counts as locked.
bool IsUnlocked(const std::string& vehicleName) { return Get(vehicleName) == kUnlocked; }

void MarkUnlocked(const std::string& vehicleName) {
  engine::Prefs::SetString(vehicleName, std::string(kUnlocked));
}

}  // namespace vehicle_purchase
