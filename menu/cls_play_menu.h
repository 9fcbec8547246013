// The main menu screen "GameMenu": builds it, lays it out by screen width, shows
// the records and opens and closes its popups.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class ClsPlayMenu : public engine::Component, public engine::InstanceSlot<ClsPlayMenu> {
 public:
  // Top-left, top-middle and top-right groups.
  engine::Node* ImgTL = nullptr;
  engine::Node* ImgTM = nullptr;
  engine::Node* ImgTR = nullptr;
  // Centre group.
  engine::Node* ImgCenter = nullptr;
  // Bottom-left group.
  engine::Node* ImgBL = nullptr;
  // Container of all popups.
  engine::Node* PanPopUP = nullptr;
  engine::Node* PopUPSetting = nullptr;
  engine::Node* PopUPRanking = nullptr;
  engine::Node* PopUPShop = nullptr;
  engine::Node* PanGameQuitPopUP = nullptr;
  engine::Node* PopUpCloud = nullptr;
  // Best score.
  engine::Text* TopScore = nullptr;
  // Highest number reached, shown in two places.
  engine::Text* TopNumber = nullptr;
  engine::Text* TopNumber2 = nullptr;
  // Gems owned.
  engine::Text* TxtDia = nullptr;

  // Claims the slot, sets the save directory and keeps the popups live, so that
  // the ranking rows and reward buttons inside them can be built and found.
  void Awake() override;
  // The menu start sequence; a failure ends it at the failing step.
  void Start() override;
  // Lays the screen out again for its new size.
  void OnScreenResize() override;

  // Scales the groups and popups for a screen `w_` pixels wide and spreads the bottom
  // buttons across it.
  void ScreenSetWidth(float w_);
  // Raises the item stocks below 99 to 99 and rewrites the item texts.
  void SetItem99();
  // Rewrites the best score.
  void SetMenuTopScore();
  // Rewrites the gems owned.
  void SetTxtDia();

  void PopupSettingOpenClick();
  void PopupRankingOpenClick();
  void BtnShopPopupClick();
  void BtnQuitPopupClick();
  // Hides the settings, ranking, quit and shop popups (not the cloud popup).
  void PopUpCloseClick();
  // The back key: the quit question, unless the cloud, ranking, shop or settings
  // popup is shown.
  void EscMode();
  // Switch to the play screen, which resumes a game left there.
  void GamePlayClick();
  void GamePlayClick5();

  // The save files the menu reads and writes.
  static void FileGamePlayTotalLoad();
  static void FileRankLoad();
  static void SetGameScoreInfo();
  static void FilePlaySettingSave();
  static void FileSoundSettingSave();

 private:
  void FindObjects();
  // Takes the screen size into the state record and scales for its width.
  void FitToScreen();
  void StartSequence();
  // Writes the best score, the highest number (twice) and the gems.
  void WriteRecords();
};
