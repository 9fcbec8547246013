// Registers the sound manager and the two sound switches with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds ClsSoundManager, ClsSoundMgr and ClsMusicMgr to `registry`, and makes the
// sound manager serve the sound notices of the folders below.
void RegisterSoundComponents(engine::ComponentRegistry& registry);
