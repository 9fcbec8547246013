// Registers the animal panel's components with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds CellAniMgr and CellAni to `registry`.
void RegisterAnimalPanelComponents(engine::ComponentRegistry& registry);
