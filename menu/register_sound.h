// Registers the sound manager and the two sound switches with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds ClsSoundManager, ClsSoundMgr and ClsMusicMgr to `registry`.
void RegisterSoundComponents(engine::ComponentRegistry& registry);
