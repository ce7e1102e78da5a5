#pragma once
// Registers the menu controllers and their records so the menu scenes load. Safe to call again.
void RegisterMenuTypes();
