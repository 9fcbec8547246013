// Registers the help pages' component with its handlers.
#pragma once

#include "engine/component_registry.h"

// Adds ClsPlayHelp to `registry`.
void RegisterPlayHelpComponents(engine::ComponentRegistry& registry);
