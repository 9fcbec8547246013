/*
 * Fills the component registry, adding three state classes directly and leaving the rest to one
 * register function for each area of the game.
 */
#include "game/game_components.h"

#include "board/register_board.h"
#include "board_view/register_board_view.h"
#include "menu/register_menu.h"
#include "online/register_online.h"
#include "play_screen/register_play_screen.h"
#include "rewards/register_rewards.h"
#include "sound/register_sound.h"
#include "startup/register_startup.h"
#include "state/cls_game_com.h"
#include "state/cls_lang.h"
#include "state/log_mgr.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // The string is the name screen data refers to, so renaming the class must not change it unless
  // the screen files change too.
  registry.Add<LogMgr>("LogMgr");
  registry.Add<ClsLang>("ClsLang");
  registry.Add<ClsGameCom>("ClsGameCom");
  RegisterSoundComponents(registry);
  RegisterBoardViewComponents(registry);
  RegisterRewardComponents(registry);
  RegisterMenuComponents(registry);
  RegisterBoardComponents(registry);
  RegisterPlayScreenComponents(registry);
  RegisterOnlineComponents(registry);
  RegisterStartupComponents(registry);
}
