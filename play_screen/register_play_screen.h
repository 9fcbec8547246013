// Registers the play screen's components with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds the display, item texts, item popup, buttons and help pages to `registry`.
void RegisterPlayScreenComponents(engine::ComponentRegistry& registry);
