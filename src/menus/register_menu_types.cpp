/*
 * Gives each menu type a text name in the registry and ties the names of its fields and operations
 * to member pointers. The compiler checks the pointers but not the strings: renaming a member
 * breaks the build here, while a mistyped string still compiles. A string therefore has to stay
 * the same as long as anything refers to it, even if the member behind it is renamed. The two
 * plain structs go in as records, ahead of the component that holds them.
 */
#include "menus/register_menu_types.h"

#include "menus/krt_level_selection.h"
#include "menus/krt_level_selection_night.h"
#include "menus/krt_main_menu.h"
#include "menus/krt_player_selection.h"
#include "menus/krt_splash_screen.h"
#include "menus/menu_panel.h"
#include "menus/scene_link.h"
#include "menus/selection_example.h"
#include "menus/settings_panel.h"
#include "platform/registry.h"

// Has to run before anything looks these types up by name. A new field or operation that should be
// reachable by name needs its own entry here as well as its declaration.
void RegisterMenuTypes() {
  using engine::RegisterComponent;
  using engine::RegisterRecord;
  // No fields are needed, since both operations act on the object the component sits on.
  RegisterComponent<MenuPanel>("MenuPanel").Op("Open", &MenuPanel::Open).Op("Close", &MenuPanel::Close);
  RegisterComponent<SceneLink>("SceneLink").Field("Scene", &SceneLink::Scene).Op("Load", &SceneLink::Load);

  // Music, effects and sensitivity each have a slider, a text and a step operation. The other
  // settings have a text and a Next or Toggle operation, so a new setting needs entries of both
  // kinds.
  RegisterComponent<SettingsPanel>("SettingsPanel")
      .Field("Panel", &SettingsPanel::Panel)
      .Field("MusicSlider", &SettingsPanel::MusicSlider)
      .Field("EffectsSlider", &SettingsPanel::EffectsSlider)
      .Field("SensitivitySlider", &SettingsPanel::SensitivitySlider)
      .Field("MusicText", &SettingsPanel::MusicText)
      .Field("EffectsText", &SettingsPanel::EffectsText)
      .Field("ControlModeText", &SettingsPanel::ControlModeText)
      .Field("SensitivityText", &SettingsPanel::SensitivityText)
      .Field("AutoAccelerateText", &SettingsPanel::AutoAccelerateText)
      .Field("CameraViewText", &SettingsPanel::CameraViewText)
      .Field("MinimapText", &SettingsPanel::MinimapText)
      .Field("FullscreenText", &SettingsPanel::FullscreenText)
      .Op("Open", &SettingsPanel::Open)
      .Op("Close", &SettingsPanel::Close)
      .Op("MusicVolumeStep", &SettingsPanel::MusicVolumeStep)
      .Op("EffectsVolumeStep", &SettingsPanel::EffectsVolumeStep)
      .Op("SensitivityStep", &SettingsPanel::SensitivityStep)
      .Op("NextControlMode", &SettingsPanel::NextControlMode)
      .Op("ToggleAutoAccelerate", &SettingsPanel::ToggleAutoAccelerate)
      .Op("NextCameraView", &SettingsPanel::NextCameraView)
      .Op("ToggleMinimap", &SettingsPanel::ToggleMinimap)
      .Op("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);

  // There are no operations because Start sets the whole sequence going. `WaitTime` is 0 unless a
  // value is given, which makes the pause zero seconds long.
  RegisterComponent<KRT_SplashScreen>("KRT_SplashScreen")
      .Field("NextScene", &KRT_SplashScreen::NextScene)
      .Field("WaitTime", &KRT_SplashScreen::WaitTime);

  // `NextScene` affects PLAY only; Day_mode and Night_mode load fixed scene names. InitializeUI is
  // listed too, so the help and exit panels can be hidden again by name after Start. The sequence
  // startloadingtime is left out, as PlayBtn starts it with the right scene name.
  RegisterComponent<KRT_MainMenu>("KRT_MainMenu")
      .Field("NextScene", &KRT_MainMenu::NextScene)
      .Field("HelpScreen", &KRT_MainMenu::HelpScreen)
      .Field("ExitDialogue", &KRT_MainMenu::ExitDialogue)
      .Field("loadingpanel", &KRT_MainMenu::loadingpanel)
      .Op("PlayBtn", &KRT_MainMenu::PlayBtn)
      .Op("Day_mode", &KRT_MainMenu::Day_mode)
      .Op("Night_mode", &KRT_MainMenu::Night_mode)
      .Op("ShowRateUs", &KRT_MainMenu::ShowRateUs)
      .Op("MoreFunBtn", &KRT_MainMenu::MoreFunBtn)
      .Op("privacyPolicy", &KRT_MainMenu::privacyPolicy)
      .Op("Exit", &KRT_MainMenu::Exit)
      .Op("ResetSaveData", &KRT_MainMenu::ResetSaveData)
      .Op("InitializeUI", &KRT_MainMenu::InitializeUI);

  // The panels and button lists come in four numbered pairs, and the unnumbered names are the
  // first pair. PlayLevel, PlayLevel2 and DayNight take an int, while the other operations take no
  // argument. The caching and locking steps are not listed, so they cannot be called by name.
  RegisterComponent<KRT_LevelSelection>("KRT_LevelSelection")
      .Field("PreviousScene", &KRT_LevelSelection::PreviousScene)
      .Field("Locked", &KRT_LevelSelection::Locked)
      .Field("PlayableLevels", &KRT_LevelSelection::PlayableLevels)
      .Field("LoadingScreen", &KRT_LevelSelection::LoadingScreen)
      .Field("LevelsPanel", &KRT_LevelSelection::LevelsPanel)
      .Field("LevelsPanel2", &KRT_LevelSelection::LevelsPanel2)
      .Field("LevelsPanel3", &KRT_LevelSelection::LevelsPanel3)
      .Field("LevelsPanel4", &KRT_LevelSelection::LevelsPanel4)
      .Field("FillBar", &KRT_LevelSelection::FillBar)
      .Field("ButtonClick", &KRT_LevelSelection::ButtonClick)
      .Field("LevelButtons", &KRT_LevelSelection::LevelButtons)
      .Field("LevelButtons2", &KRT_LevelSelection::LevelButtons2)
      .Field("LevelButtons3", &KRT_LevelSelection::LevelButtons3)
      .Field("LevelButtons4", &KRT_LevelSelection::LevelButtons4)
      .Op("PlayLevel", &KRT_LevelSelection::PlayLevel)
      .Op("PlayLevel2", &KRT_LevelSelection::PlayLevel2)
      .Op("BackBtn", &KRT_LevelSelection::BackBtn)
      .Op("DayNight", &KRT_LevelSelection::DayNight)
      .Op("RemoveAds", &KRT_LevelSelection::RemoveAds)
      .Op("Unlock_All_Levels", &KRT_LevelSelection::Unlock_All_Levels);

  // Unlike the day selection, this one has its target scene as a field. `async` is left out
  // because it is the state of a running load, which LevelStart creates. Buttons entered in
  // `LevelButtons` beforehand stay in the list, since Collect appends to it and the sort then
  // orders them all together.
  RegisterComponent<KRT_LevelSelectionNight>("KRT_LevelSelectionNight")
      .Field("PreviousScene", &KRT_LevelSelectionNight::PreviousScene)
      .Field("NextScene", &KRT_LevelSelectionNight::NextScene)
      .Field("Locked", &KRT_LevelSelectionNight::Locked)
      .Field("PlayableLevels", &KRT_LevelSelectionNight::PlayableLevels)
      .Field("LoadingScreen", &KRT_LevelSelectionNight::LoadingScreen)
      .Field("LevelsPanel", &KRT_LevelSelectionNight::LevelsPanel)
      .Field("FillBar", &KRT_LevelSelectionNight::FillBar)
      .Field("ButtonClick", &KRT_LevelSelectionNight::ButtonClick)
      .Field("LevelButtons", &KRT_LevelSelectionNight::LevelButtons)
      .Op("PlayLevel", &KRT_LevelSelectionNight::PlayLevel)
      .Op("BackBtn", &KRT_LevelSelectionNight::BackBtn)
      .Op("RemoveAds", &KRT_LevelSelectionNight::RemoveAds)
      .Op("Unlock_All_Levels", &KRT_LevelSelectionNight::Unlock_All_Levels);

  // An entry left at its defaults is an unlocked vehicle with a price of 0 and empty stat bars, so
  // a vehicle for sale needs both `Locked` and `currnecyRequired` set.
  RegisterRecord<PlayerAttributes>("PlayerAttributes")
      .Field("Name", &PlayerAttributes::Name)
      .Field("Info", &PlayerAttributes::Info)
      .Field("PlayerObject", &PlayerAttributes::PlayerObject)
      .Field("Speed", &PlayerAttributes::Speed)
      .Field("Handling", &PlayerAttributes::Handling)
      .Field("Acceleration", &PlayerAttributes::Acceleration)
      .Field("Locked", &PlayerAttributes::Locked)
      .Field("LevelRequired", &PlayerAttributes::LevelRequired)
      .Field("currnecyRequired", &PlayerAttributes::currnecyRequired);
  // The member types differ: `PlayBtn` refers to a Button, while `NextBtn`, `PrevBtn` and
  // `BuyButton` refer to game objects. `FillBar` is a Slider here but an Image in the level
  // selections.
  RegisterRecord<Selection_Elements>("Selection_Elements")
      .Field("LoadingScreen", &Selection_Elements::LoadingScreen)
      .Field("PurchasePanel", &Selection_Elements::PurchasePanel)
      .Field("PurchaseText", &Selection_Elements::PurchaseText)
      .Field("FillBar", &Selection_Elements::FillBar)
      .Field("Speed_Bar", &Selection_Elements::Speed_Bar)
      .Field("Handling_Bar", &Selection_Elements::Handling_Bar)
      .Field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
      .Field("InfoText", &Selection_Elements::InfoText)
      .Field("PlayBtn", &Selection_Elements::PlayBtn)
      .Field("NextBtn", &Selection_Elements::NextBtn)
      .Field("PrevBtn", &Selection_Elements::PrevBtn)
      .Field("BuyButton", &Selection_Elements::BuyButton)
      .Field("CashText", &Selection_Elements::CashText);
  // `current` chooses the vehicle shown first, because Start displays it without resetting it. A
  // value given for `currerncy` does not last, since Start replaces it with the stored cash.
  // `Cars` and `Players` must be filled in the same order.
  RegisterComponent<KRT_PlayerSelection>("KRT_PlayerSelection")
      .Field("Cars", &KRT_PlayerSelection::Cars)
      .Field("PreviousScene", &KRT_PlayerSelection::PreviousScene)
      .Field("NextScene", &KRT_PlayerSelection::NextScene)
      .Field("Selection_UI", &KRT_PlayerSelection::Selection_UI)
      .Field("Players", &KRT_PlayerSelection::Players)
      .Field("current", &KRT_PlayerSelection::current)
      .Field("currerncy", &KRT_PlayerSelection::currerncy)
      .Op("Next", &KRT_PlayerSelection::Next)
      .Op("Previous", &KRT_PlayerSelection::Previous)
      .Op("Buy", &KRT_PlayerSelection::Buy)
      .Op("PlayLevel", &KRT_PlayerSelection::PlayLevel)
      .Op("SelectVehicle", &KRT_PlayerSelection::SelectVehicle)
      .Op("BackBtn", &KRT_PlayerSelection::BackBtn);

  // SelectVehicle is also an operation of KRT_PlayerSelection. Each entry is tied to the member of
  // its own class, so the shared name does not link the two.
  RegisterComponent<SelectionExample>("SelectionExample")
      .Field("spawnableVehicles", &SelectionExample::spawnableVehicles)
      .Field("_spawnedVehicles", &SelectionExample::_spawnedVehicles)
      .Field("spawnPosition", &SelectionExample::spawnPosition)
      .Field("selectedIndex", &SelectionExample::selectedIndex)
      .Op("CreateVehicles", &SelectionExample::CreateVehicles)
      .Op("NextVehicle", &SelectionExample::NextVehicle)
      .Op("PreviousVehicle", &SelectionExample::PreviousVehicle)
      .Op("SelectVehicle", &SelectionExample::SelectVehicle);
}
