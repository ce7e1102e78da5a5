/*
 * Checks that preferences read as defaults until written, that reading creates no entry, and that
 * written values outlast a restart.
 */
#include "state/preference_keys.h"

#include "platform/prefs.h"
#include "support/engine_fixture.h"

namespace {

using PreferenceKeysTest = testing_support::EngineTest;

TEST_F(PreferenceKeysTest, MissingKeysReadAsDefaultsAndStoreNothing) {
  for (const IntPreference& preference : pref_keys::kIntegerKeys) {
    EXPECT_EQ(preference.Get(), 0) << preference.key;
    // Comes after Get, so a read that stored its default would be caught here.
    EXPECT_FALSE(engine::Prefs::HasKey(std::string(preference.key))) << preference.key;
  }
  EXPECT_EQ(vehicle_purchase::Get("Pickup"), "");
  EXPECT_FALSE(engine::Prefs::HasKey("Pickup"));
}

TEST_F(PreferenceKeysTest, ValuesSurviveARestart) {
  StartRuntime();
  pref_keys::DayNight.Set(3);
  vehicle_purchase::MarkUnlocked("Pickup");
  Frames(1);  // the end of the frame writes the store

  Restart();

  EXPECT_EQ(pref_keys::DayNight.Get(), 3);
  // Read straight from the store: the vehicle's name is itself the key.
  EXPECT_EQ(engine::Prefs::GetString("Pickup"), "Unlocked");
  EXPECT_TRUE(vehicle_purchase::IsUnlocked("Pickup"));
}

}  // namespace
