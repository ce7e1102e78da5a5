/*
 * Runs the scene start steps, then loads `NextScene` once `WaitTime` seconds have passed.
 */
#include "menus/krt_splash_screen.h"

#include "menus/menu_flow.h"
#include "state/first_start.h"

void KRT_SplashScreen::Start() {
  RunSceneStartSteps();
  StartSequence(StartGame());
}

engine::Sequence KRT_SplashScreen::StartGame() {
  co_await engine::WaitForSeconds{WaitTime};
  menu_flow::LoadScene(NextScene);
}
