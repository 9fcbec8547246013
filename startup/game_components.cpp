#include "startup/game_components.h"

#include "board/register_board.h"
#include "board_view/register_board_view.h"
#include "menu/cls_play_menu.h"
#include "menu/register_sound.h"
#include "play_screen/register_play_screen.h"
#include "rewards/cls_ad_mgr.h"
#include "state/cls_game_com.h"
#include "state/cls_lang.h"
#include "state/log_mgr.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LogMgr>("LogMgr");
  registry.Add<ClsLang>("ClsLang");
  registry.Add<ClsGameCom>("ClsGameCom");
  RegisterSoundComponents(registry);
  RegisterBoardViewComponents(registry);
  registry.Add<ClsADMgr>("ClsADMgr");
  registry.Add<ClsPlayMenu>("ClsPlayMenu").Handler("GamePlayClick5", &ClsPlayMenu::GamePlayClick5);
  RegisterBoardComponents(registry);
  RegisterPlayScreenComponents(registry);
}
