#pragma once

// Registers the store, offer wall and cross-promotion types. Safe to call again.
void RegisterStoreTypes();
