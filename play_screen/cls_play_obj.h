// The fixed parts of the play screen: the score bar, the play area, and the
// panels that open over the board (item popup, game over, restart, help).
#pragma once

#include "board/play_hooks.h"
#include "engine/component.h"
#include "engine/node.h"

class ClsPlayObj : public engine::Component,
                   public engine::InstanceSlot<ClsPlayObj>,
                   public PlayDisplayHook {
 public:
  engine::Node* PanPopUP = nullptr;
  engine::Node* ImgPlay = nullptr;
  engine::Node* ImgTL = nullptr;
  engine::Node* ImgTM = nullptr;
  engine::Node* ImgTR = nullptr;
  engine::Node* PanBonusPopUP = nullptr;
  engine::Node* PanGameOverPopUP = nullptr;
  engine::Node* PanRestartPopUP = nullptr;
  engine::Node* PanHelp = nullptr;
  engine::Text* txtScore = nullptr;
  engine::Text* txtTopScore = nullptr;
  engine::Text* txtRescue = nullptr;
  engine::Text* txtGameOverScore = nullptr;
  engine::Text* txtGameOverRescue = nullptr;
  // The new-best mark of the game-over popup.
  engine::Node* txtGameOverNewBest = nullptr;

  void Awake() override;
  void Start() override;
  // Lays the screen out again for its new size.
  void OnScreenResize() override;

  // Writes the score, the best score and the game's best tile.
  void GamePlayScoreWrite() override;
  // Raises the best figures of all games to the current game's; saves nothing.
  static void CurrAddTotal();
  void ShowPopupGameOver(double Score_, double MaxValue_) override;
  // Pops up the "NEW BEST" banner.
  void ShowNewBest() override;
  void HidePopupGameOver();
  void ShowPanRestart();
  void HidePanRestart();
  void ShowPanHelp();
  void HidePanHelp();
  // Scales the top bar, the play area and the panels for a screen `w_` pixels wide.
  void ScreenSetWidth(float w_);
  // Places the item popup for a screen `w_` pixels wide.
  void ScreenSetPanBonusPopUPWidth(float w_);

 private:
  // Takes the screen size into the state record and scales for its width.
  void FitToScreen();
};
