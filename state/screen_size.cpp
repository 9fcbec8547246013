/*
 * Copies the engine's screen size into statics shared through ClsData, as read at the call.
 */
#include "state/screen_size.h"

#include "engine/engine.h"
#include "state/cls_data.h"

float RecordScreenSize(const engine::Engine& game) {
  ClsData::G_ScreenW = game.screenWidth();
  ClsData::G_ScreenH = game.screenHeight();
  return ClsData::G_ScreenW;
}
