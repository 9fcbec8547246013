// The start-up screen: save directory, frame rate, the play and sound settings,
// the remote version check, the logo for a second, then the start panel with a
// blinking prompt whose tap goes to the main menu.
#pragma once

#include <string>

#include "engine/background_tasks.h"
#include "engine/component.h"
#include "engine/node.h"

class ClsLogo : public engine::Component, public engine::InstanceSlot<ClsLogo> {
 public:
  // The setting that holds the database URL of the version check.
  static constexpr const char* kDatabaseUrlSetting = "database_url";
  // The setting that holds the store page URL of the app.
  static constexpr const char* kStoreUrlSetting = "store_url";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Lays the screen out again for its new size.
  void OnScreenResize() override;

  // Shows the start panel in place of the logo.
  void LogoDisabled();
  // Blinks the start prompt from the first second on.
  engine::Task IEStartClick();
  // The start tap: goes to the menu unless the version check holds the start;
  // a tap that is held back makes the prompt pulse, so that it is seen.
  void GameStartClick();
  // Scales the start pictures and the version popup to the screen width.
  void ScreenSetWidth(float w_);

  // Settings defaults and loaders of the two settings files.
  void InitPlaySetting();
  void InitSoundSetting();
  void FilePlaySettingLoad();
  void FileSoundSettingLoad();

  // Sends the read of the published version.
  void VersionCheck();
  // Decides the notice from the version read (`ss`); screen thread only.
  void VersionCheckRecv(const std::string& ss);
  // Shows a pending notice 3 seconds after the start and frees the start tap.
  engine::Task IEVersionCheck();
  // Closes the version popup and frees the start tap.
  void PopUpCloseClick();

  // The configured database URL of the version check.
  std::string DatabaseUrl;
  // The configured store page URL of the app.
  std::string Appurl;

 private:
  // The prompt swells and settles back.
  engine::Task PulsePrompt();
  // Reads the settings and finds the screen objects this component drives;
  // throws naming every object the screen lacks, after finding the others.
  void FindParts();
  // Takes the screen size into the state record and scales for its width.
  void FitToScreen();
  // Whether the screen has every object of the version popup.
  bool HasVersionPopup() const;

  engine::Node* PanLogo = nullptr;
  engine::Node* PanStart = nullptr;
  engine::Node* ImgStart = nullptr;
  engine::Node* ImgStart1 = nullptr;
  engine::Node* ImgStart2 = nullptr;
  engine::Node* ImgLoading = nullptr;
  engine::Node* txtStartClick = nullptr;
  engine::Node* PanVersion = nullptr;
  engine::Node* btnVersionCancel = nullptr;
  engine::Text* VersionDesc = nullptr;
  // The version read while it runs; dropped with the screen.
  engine::BackgroundTask versionRead_;
  engine::RoutineId pulse_ = 0;
};
