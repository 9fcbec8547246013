/*
 * Ties component names to classes, and handler names to methods, so that both can be looked up by
 * text. Of the components added directly here, only ClsPlayClick lists handlers; the others are
 * added by name alone. The help component comes in through its own function, so one call registers
 * the whole set.
 */
#include "play_screen/register_play_screen.h"

#include "play_screen/cls_item_popup_mgr.h"
#include "play_screen/cls_item_text.h"
#include "play_screen/cls_play_click.h"
#include "play_screen/cls_play_esc.h"
#include "play_screen/cls_play_obj.h"
#include "play_screen/cls_toast.h"
#include "play_screen/new_best_banner.h"
#include "play_screen/register_play_help.h"

void RegisterPlayScreenComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsPlayObj>("ClsPlayObj");
  registry.Add<ClsItemText>("ClsItemText");
  registry.Add<NewBestBanner>("NewBestBanner");
  registry.Add<ClsItemPopupMgr>("ClsItemPopupMgr");
  registry.Add<ClsPlayEsc>("ClsPlayEsc");
  registry.Add<ClsToast>("ClsToast");
  // Each string is paired with the method of the same name. The compiler checks the method but not
  // the string, so renaming a method leaves the old text in place, and whatever refers to the
  // handler by text must keep matching it.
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
  RegisterPlayHelpComponents(registry);
}
