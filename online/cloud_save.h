// The cloud copy of the local records: the play settings, the totals and the ten
// ranking rows, each one saved game of the game-services client, saved or loaded
// one after the other and shown in the main menu's cloud popup.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "menu/menu_hooks.h"
#include "platform/files.h"
#include "platform/game_services.h"
#include "state/cls_data.h"

namespace cloud_texts {
struct Moment;
}

class CloudSave : public engine::Component,
                  public engine::InstanceSlot<CloudSave>,
                  public CloudPopupHook {
 public:
  // The step counter once a flow has failed.
  static constexpr std::int32_t kFailed = 99;
  // The first counter past the twelve steps.
  static constexpr std::int32_t kAllDone = 13;

  engine::Node* PopUpCloud = nullptr;
  engine::Text* txtTitle = nullptr;
  engine::Text* txtMsg = nullptr;
  engine::Node* BtnCloudOK = nullptr;
  engine::Node* BtnCloudClose = nullptr;
  engine::Node* CloudLoading = nullptr;
  engine::Node* CloudLoadMsg = nullptr;
  // A flow is running.
  bool Cloudflag = false;
  // 1 to 12 the next step, 13 or more all done, 99 failed.
  std::int32_t CloudSaveData = 0;

  void Awake() override;
  void Start() override;

  // The confirmations: close the menu's other popups and ask.
  void SaveToCloudPopupShow() override;
  void LoadFromCloudPopupShow() override;
  void SaveToCloudPopupHide() override;
  // The popup's OK button.
  void CloudStart() override;
  static bool CheckLogin();
  void SaveToCloudStart();
  void LoadFromCloudStart();
  // The next step of a flow, or its end.
  void SaveToCloud();
  void LoadFromCloud();
  // The saved-game name of the step CloudSaveData, which advances by one; the
  // empty name skips the step.
  std::string GetFileName();
  std::string GetFileNameLoad();
  // Whether the save directory holds a file of that name.
  static bool FileCheck(const std::string& Fnm);
  void OpenSavedGame(const std::string& filename, bool bSave);
  static platform::Bytes StringToBytes(const std::string& stringToConvert);
  static std::string BytesToString(const platform::Bytes& bytes);
  void SetSprCloudSaveLoadingStart(bool flag);
  void SetSprCloudLoadLoadingStart(bool flag);
  void SetSprCloudSaveMsgStart(bool flag);
  void SetSprCloudLoadMsgStart(bool flag);

 private:
  void ShowConfirmation(const cloud_texts::Moment& moment);
  void StartFlow(bool save);
  void SetTexts(const cloud_texts::Moment& moment);
  void ShowButtons(bool shown);
  void EndSave(bool well);
  void EndLoad(bool well);
  // A failure raised inside a step: logged with `prefix`, then the flow ends with its error.
  template <class F>
  void Step(const char* prefix, F&& body);
  void Fail();
  void OnOpenedToSave(platform::ServicesStatus status, const platform::SavedGameHandle& game);
  void OnWritten(platform::ServicesStatus status);
  void OnOpenedToRead(platform::ServicesStatus status, const platform::SavedGameHandle& game);
  void LoadGameData(const platform::SavedGameHandle& game);
  void OnDataRead(platform::ServicesStatus status, const platform::Bytes& data);
  // The blob of the record that CloudSaveData (one past the step) names.
  std::string Blob() const;
  // Reads the blob of the record that CloudSaveData (one past the step) names
  // into the records the load has read so far.
  void Stage(const std::string& blob);
  // Replaces the state record's settings, totals and ranking by what the load read.
  void ApplyStaged();

  // The flow's completions arrive later; they reach the cloud component only
  // while it still runs that flow, and are dropped once its screen has gone.
  template <class Method>
  auto ForThisFlow(Method method) const;

  bool saving_ = false;
  // What a load has read and checked so far; applied only once all twelve were
  // read, so that a failed load changes nothing. Settings or totals that no save
  // wrote (a save skips them while their local file is missing) stay unread.
  struct Staged {
    std::optional<PlaySettingStru> settings;
    std::optional<GamePlayInfoS> totals;
    std::array<GameRankInfo, 10> rows;
  };
  Staged staged_;
  // Which flow runs: unique across every cloud component of the run.
  std::uint64_t flow_ = 0;
  inline static std::uint64_t lastFlow_ = 0;
};

// The saved-game name of step 1 to 12; empty for any other step.
std::string CloudStepName(std::int32_t step);
