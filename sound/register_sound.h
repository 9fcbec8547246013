// Registers the sound manager.
#pragma once

#include "engine/component_registry.h"

// Adds ClsSoundManager to `registry`.
void RegisterSoundComponents(engine::ComponentRegistry& registry);
