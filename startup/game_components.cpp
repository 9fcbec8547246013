/*
 * Builds the game's list of component classes: each Add ties a class to a text name, and each
 * Handler chained to it ties one of its methods to a name. RegisterGameComponents is the single
 * entry point; it adds three shared classes itself, then passes the same registry through the
 * registration functions of the other modules and the two local helpers. The start-up screen's
 * classes are not among them: RegisterStartupComponents adds those, so a program that needs both
 * has to call both.
 */
#include "startup/game_components.h"

#include "board/base_cell.h"
#include "board/cls_play.h"
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "board_view/register_animal_panel.h"
#include "menu/register_menu.h"
#include "menu/register_sound.h"
#include "play_screen/cls_item_popup_mgr.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_click.h"
#include "play_screen/cls_play_obj.h"
#include "play_screen/register_play_help.h"
#include "rewards/register_rewards.h"
#include "state/cls_game_com.h"
#include "state/cls_lang.h"
#include "state/log_mgr.h"

namespace {

void RegisterBoard(engine::ComponentRegistry& registry) {
  registry.Add<ClsPlay>("ClsPlay");
  // OnClick is the one board method given a name here; the other board classes are added without
  // handlers.
  registry.Add<BaseCell>("BaseCell").Handler("OnClick", &BaseCell::OnClick);
  registry.Add<ActCell>("ActCell");
  registry.Add<AddScore>("AddScore");
  registry.Add<AddMoney>("AddMoney");
}

void RegisterPlayScreen(engine::ComponentRegistry& registry) {
  registry.Add<ClsPlayObj>("ClsPlayObj");
  registry.Add<ClsItemText>("ClsItemText");
  registry.Add<ClsItemPopupMgr>("ClsItemPopupMgr");
  // Declaring a click method in ClsPlayClick registers nothing by itself: it needs its own entry
  // in this chain. The compiler checks the method pointer but not the spelling of the name beside
  // it. ClsLogoClick registers a PopUpCloseClick too, bound to its own method.
  registry.Add<ClsPlayClick>("ClsPlayClick")
      .Handler("BtnHelpClick", &ClsPlayClick::BtnHelpClick)
      .Handler("BtnHideHelpClick", &ClsPlayClick::BtnHideHelpClick)
      .Handler("BtnHelp1Click", &ClsPlayClick::BtnHelp1Click)
      .Handler("BtnHelp2Click", &ClsPlayClick::BtnHelp2Click)
      .Handler("BtnHelp3Click", &ClsPlayClick::BtnHelp3Click)
      .Handler("BtnShowPanRestartClick", &ClsPlayClick::BtnShowPanRestartClick)
      .Handler("BtnHidePanRestartClick", &ClsPlayClick::BtnHidePanRestartClick)
      .Handler("UndoClick", &ClsPlayClick::UndoClick)
      .Handler("GoTomenuClick", &ClsPlayClick::GoTomenuClick)
      .Handler("GameRestartClick", &ClsPlayClick::GameRestartClick)
      .Handler("Bonus1OpenClick", &ClsPlayClick::Bonus1OpenClick)
      .Handler("Bonus2OpenClick", &ClsPlayClick::Bonus2OpenClick)
      .Handler("Bonus3OpenClick", &ClsPlayClick::Bonus3OpenClick)
      .Handler("Bonus4OpenClick", &ClsPlayClick::Bonus4OpenClick)
      .Handler("BonusOpenShakeOKClick", &ClsPlayClick::BonusOpenShakeOKClick)
      .Handler("BonusPopUpCloseClick", &ClsPlayClick::BonusPopUpCloseClick)
      .Handler("PopUpCloseClick", &ClsPlayClick::PopUpCloseClick);
}

}  // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<LogMgr>("LogMgr");
  registry.Add<ClsLang>("ClsLang");
  registry.Add<ClsGameCom>("ClsGameCom");
  RegisterSoundComponents(registry);
  RegisterAnimalPanelComponents(registry);
  RegisterPlayHelpComponents(registry);
  RegisterRewardComponents(registry);
  RegisterMenuComponents(registry);
  RegisterBoard(registry);
  RegisterPlayScreen(registry);
}
