#pragma once
// The game as one module: what an executable or a test fixture needs to run it on an engine.
namespace game {

// Registers every type of the game and its packs, each module's types next to its classes.
// Call once an engine exists; calling again registers the same types again, which is fine.
void RegisterTypes();

// Forgets what outlives scenes within a run, so a new run (or the next test) starts as a
// fresh process would: the game-state singleton, the save record, the cross-promotion list,
// the analytics SDK's record.
void ResetForNewRun();

}  // namespace game
