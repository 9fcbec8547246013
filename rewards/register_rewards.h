// Registers the reward components with the engine.
#pragma once

#include "engine/component_registry.h"

// The reward-timer manager and the shop's reward buttons.
void RegisterRewardComponents(engine::ComponentRegistry& registry);
