// The game's sections of a headless dump: the state record, the board and the
// board engine's state.
#pragma once

#include "engine/dump_sections.h"

// Adds the sections "ClsData", "board", "PlayState_" and "IsPlayMoving".
void RegisterGameDumps(engine::DumpProviders& dumps);
