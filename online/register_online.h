// The online services' component classes, registered for the screen data.
#pragma once

#include "engine/component_registry.h"

// Registers GameGoogleManager, CloudSave and ClsRankLeaderBoardOpen.
void RegisterOnlineComponents(engine::ComponentRegistry& registry);
