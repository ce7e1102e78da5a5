#pragma once
// Start-up work shared by every scene controller, so each controller calls one function
// instead of keeping its own copy.

// Makes a fresh save record current, loads the save file into it and marks the game initialised.
void InitializeGame();
// InitializeGame, unless a scene already ran it in this process.
void InitializeGameIfNeeded();
// What every menu scene does when it starts: normal time and sound again (the gameplay pause
// may have stopped both), then InitializeGameIfNeeded.
void RunSceneStartSteps();
// The main menu's progress reset: the save file is deleted and rewritten from fresh values,
// but for remove-ads, which stays as bought. Preferences (cash, bought vehicles, the chosen
// vehicle) are left alone.
void ResetProgress();
