/*
 * Passes UI calls to the game-state singleton, fetching it at each call so that no reference is
 * held across a reset.
 */
#include "state/krt_demo.h"

#include "state/game_manager.h"

void KRTDemo::TaskComplete() { GameManager::Instance().TaskComplete(); }
void KRTDemo::GameLoose(int32_t reasonIndex) { GameManager::Instance().GameLoose(reasonIndex); }
void KRTDemo::PauseTimer() { GameManager::Instance().PauseTimer(); }
void KRTDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }
