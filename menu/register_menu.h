// Registers the main menu's components with their handlers.
#pragma once

#include "engine/component_registry.h"

// Adds the menu, its buttons, back key, ranking and settings popup to `registry`.
void RegisterMenuComponents(engine::ComponentRegistry& registry);
