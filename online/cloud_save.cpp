/*
 * Copies the settings, the totals and the rank rows to or from cloud saved games, one at a time,
 * as a chain of callbacks. StartFlow sets CloudSaveData to the first step; SaveToCloud or
 * LoadFromCloud opens that step's saved game, and the last callback of the step calls it again
 * until kAllDone. The name getters advance the counter as they return a name, so the callbacks see
 * it one past the step they serve. A failure sets kFailed and goes through the same two methods to
 * the ending. Loaded records wait in staged_ until all steps have succeeded.
 */
#include "online/cloud_save.h"

#include <cstdio>

#include "menu/cls_play_menu.h"
#include "online/cloud_blob.h"
#include "online/cloud_texts.h"
#include "online/game_google_manager.h"
#include "platform/clock.h"
#include "play_screen/cls_item_text.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

namespace {

// CloudSaveData runs through these values: settings, totals, then one step for each rank row until
// kAllDone.
constexpr std::int32_t kSettingsStep = 1;
constexpr std::int32_t kTotalsStep = 2;
constexpr std::int32_t kFirstRowStep = 3;

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

// The switched-on client; throws while there is none.
platform::GameServices& ActiveClient() {
  platform::GameServices* client = GameGoogleManager::Client();
  if (!client) throw std::runtime_error("the game-services client is not activated");
  return *client;
}

// The played time written with a saved game: milliseconds since the clock's
// epoch, so that a later save always has the longer played time and wins a
// conflict, across midnight too.
std::int64_t PlayedTimeMs(const platform::DateTime& t) {
  constexpr std::int64_t kTicksPerMs = 10'000;
  return platform::ToTicks(t) / kTicksPerMs;
}

}  // namespace

std::string CloudStepName(std::int32_t step) {
  if (step == kSettingsStep) return std::string(save_files::kPlaySettingFile);
  if (step == kTotalsStep) return std::string(save_files::kGamePlayTotalFile);
  // Rank rows are numbered from 01, so step 3 gets number 01. A step outside the range gets an
  // empty name.
  if (step < kFirstRowStep || step >= CloudSave::kAllDone) return "";
  char number[8];
  std::snprintf(number, sizeof number, "%02d", step - kFirstRowStep + 1);
  return "RgSz5lPeRhu8Lkv3ouNx5SQd" + std::string(number) + ".icfg";
}

void CloudSave::Awake() {
  if (!ClaimInstance()) return;
  Serve();
  PopUpCloud = FindObject("PopUpCloud");
  // The members below then stay unset, which SetTexts and Show allow for by testing each pointer.
  if (!PopUpCloud) return;
  txtTitle = PopUpCloud->FindAs<engine::Text>("txtTitle");
  txtMsg = PopUpCloud->FindAs<engine::Text>("txtMsg");
  BtnCloudOK = PopUpCloud->Find("BtnCloudOK");
  BtnCloudClose = PopUpCloud->Find("BtnCloudClose");
  CloudLoading = PopUpCloud->Find("CloudLoading");
  CloudLoadMsg = PopUpCloud->Find("CloudLoadMsg");
}

void CloudSave::Start() {
  Show(PopUpCloud, false);
}

void CloudSave::SetTexts(const cloud_texts::Moment& moment) {
  if (txtTitle) txtTitle->text = moment.title;
  if (txtMsg) txtMsg->text = ClsData::PlaySetting.LangSelect != 0 ? moment.korean : moment.english;
}

void CloudSave::ShowButtons(bool shown) {
  Show(BtnCloudOK, shown);
  Show(BtnCloudClose, shown);
}

void CloudSave::ShowConfirmation(const cloud_texts::Moment& moment) {
  if (ClsPlayMenu::instance) ClsPlayMenu::instance->PopUpCloseClick();
  SetTexts(moment);
  ShowButtons(true);
  // A fresh confirmation shows neither the last flow's result nor a busy mark.
  Show(CloudLoading, false);
  Show(CloudLoadMsg, false);
  Show(PopUpCloud, true);
}

void CloudSave::SaveToCloudPopupShow() {
  ShowConfirmation(cloud_texts::kSaveConfirm);
}

void CloudSave::LoadFromCloudPopupShow() {
  ShowConfirmation(cloud_texts::kLoadConfirm);
}

void CloudSave::SaveToCloudPopupHide() {
  ShowButtons(false);
  Show(PopUpCloud, false);
}

void CloudSave::CloudStart() {
  // After a flow has ended, well (3) or badly (9), the OK button only dismisses the result;
  // without this test it would start the same flow again.
  if (ClsData::G_CloudFlagSub == 3 || ClsData::G_CloudFlagSub == 9) {
    Show(PopUpCloud, false);
    return;
  }
  if (ClsData::G_CloudFlag == 1) SaveToCloudStart();
  if (ClsData::G_CloudFlag == 2) LoadFromCloudStart();
}

bool CloudSave::CheckLogin() {
  return GameGoogleManager::IsSignedIn();
}

void CloudSave::SaveToCloudStart() {
  StartFlow(true);
}

void CloudSave::LoadFromCloudStart() {
  StartFlow(false);
}

void CloudSave::StartFlow(bool save) {
  // One flow at a time: the flag is held from here until EndSave or EndLoad, and a second start
  // meanwhile does nothing.
  if (Cloudflag) return;
  Cloudflag = true;
  // Without a sign-in this only asks for one and releases the flag. The flow does not resume by
  // itself; the player has to press OK again.
  if (!CheckLogin()) {
    if (GameGoogleManager::instance) GameGoogleManager::instance->googleLogin();
    Cloudflag = false;
    return;
  }
  saving_ = save;
  // Drops whatever an earlier load staged before it failed, so that it cannot mix with this one.
  staged_ = {};
  // The new number has to be set before the first request, because ForThisFlow captures it into
  // each callback.
  flow_ = ++lastFlow_;
  CloudSaveData = 1;
  SetTexts(save ? cloud_texts::kSaving : cloud_texts::kLoading);
  ShowButtons(false);
  if (save) {
    SetSprCloudSaveLoadingStart(true);
    SaveToCloud();
  } else {
    SetSprCloudLoadLoadingStart(true);
    LoadFromCloud();
  }
}

template <class Method>
auto CloudSave::ForThisFlow(Method method) const {
  // The callback holds the flow's number instead of `this` and looks the instance up when it is
  // called. A reply that arrives after the instance has gone, or once a newer flow has changed
  // flow_, is dropped rather than moving the wrong flow's counter.
  return [method, flow = flow_](auto&&... args) {
    if (CloudSave::instance && CloudSave::instance->flow_ == flow) {
      (CloudSave::instance->*method)(args...);
    }
  };
}

template <class F>
void CloudSave::Step(const char* prefix, F&& body) {
  // A false result from CatchAll ends the whole flow, so a body must not assume that the flow is
  // still running after a nested Step.
  if (!CatchAll(prefix, body)) Fail();
}

void CloudSave::Fail() {
  CloudSaveData = kFailed;
  // With the counter at kFailed neither call opens anything; each goes straight to its ending with
  // a failure.
  saving_ ? SaveToCloud() : LoadFromCloud();
}

void CloudSave::SaveToCloud() {
  for (;;) {
    if (CloudSaveData == kFailed) return EndSave(false);
    if (CloudSaveData >= kAllDone) return EndSave(true);
    const std::string name = GetFileName();
    // GetFileName has already advanced the counter, so going round again skips the step. With
    // neither file present the counter runs from 1 to 3, and the first open is for rank row 01.
    if (name.empty()) continue;
    return OpenSavedGame(name, true);
  }
}

void CloudSave::LoadFromCloud() {
  if (CloudSaveData == kFailed) return EndLoad(false);
  if (CloudSaveData >= kAllDone) return EndLoad(true);
  OpenSavedGame(GetFileNameLoad(), false);
}

std::string CloudSave::GetFileName() {
  // The name belongs to the old step while the counter moves on: for the settings, step is 1 and
  // CloudSaveData becomes 2. Blob and Stage rely on this offset.
  const std::int32_t step = CloudSaveData++;
  const std::string name = CloudStepName(step);
  // Only the settings and totals can be skipped for want of a local file; rank rows are saved
  // regardless.
  if ((step == kSettingsStep || step == kTotalsStep) && !FileCheck(name)) return "";
  return name;
}

std::string CloudSave::GetFileNameLoad() {
  return CloudStepName(CloudSaveData++);
}

bool CloudSave::FileCheck(const std::string& Fnm) {
  // Stays false if the check throws, so a file that cannot be checked is treated as absent and its
  // step is skipped.
  bool exists = false;
  CatchAll("GameGoogleManager::FileCheck=",
           [&] { exists = platform::FileExists(save_files::PathOf(Fnm)); });
  return exists;
}

void CloudSave::OpenSavedGame(const std::string& filename, bool bSave) {
  Step("CloudSave::OpenSavedGame=", [&] {
    // Both branches must have the same type, so OnOpenedToSave and OnOpenedToRead have to keep
    // identical signatures.
    auto opened =
        bSave ? ForThisFlow(&CloudSave::OnOpenedToSave) : ForThisFlow(&CloudSave::OnOpenedToRead);
    ActiveClient().OpenSavedGame(filename, platform::DataSource::kReadCacheOrNetwork,
                                 platform::ConflictResolution::kLongestPlaytime, opened);
  });
}

void CloudSave::OnOpenedToSave(platform::ServicesStatus status,
                               const platform::SavedGameHandle& game) {
  if (!status.ok()) return Fail();
  platform::Bytes bytes;
  Step("CloudSave::OnSavedGameOpenedToSave=", [&] { bytes = StringToBytes(Blob()); });
  // A failure in the step above has already run EndSave; going on would commit empty bytes to the
  // saved game.
  if (CloudSaveData == kFailed) return;
  Step("GameGoogleManager::SaveGame=", [&] {
    const platform::DateTime now = platform::Now();
    const platform::SavedGameUpdate update{"Saved game at " + platform::GeneralDateTimeText(now),
                                           PlayedTimeMs(now)};
    ActiveClient().CommitUpdate(game, update, bytes, ForThisFlow(&CloudSave::OnWritten));
  });
}

void CloudSave::OnWritten(platform::ServicesStatus status) {
  Step("GameGoogleManager::OnSavedGameWritten=", [&] {
    if (!status.ok()) CloudSaveData = kFailed;
    SaveToCloud();
  });
}

void CloudSave::OnOpenedToRead(platform::ServicesStatus status,
                               const platform::SavedGameHandle& game) {
  Step("GameGoogleManager::OnSavedGameOpenedToRead Error=", [&] {
    if (status.ok()) return LoadGameData(game);
    // The message is built before the counter is overwritten with kFailed. The number it shows is
    // one past the step that failed to open.
    ClsData::G_msg = "OnSavedGameOpenedToRead Error= " + status.name;
    ClsData::G_UserID = "CloudSaveData = " + std::to_string(CloudSaveData);
    if (ClsItemText::instance) ClsItemText::instance->SetUseridText();
    CloudSaveData = kFailed;
    LoadFromCloud();
  });
}

void CloudSave::LoadGameData(const platform::SavedGameHandle& game) {
  Step("CloudSave::LoadGameData Error=",
       [&] { ActiveClient().ReadData(game, ForThisFlow(&CloudSave::OnDataRead)); });
}

void CloudSave::OnDataRead(platform::ServicesStatus status, const platform::Bytes& data) {
  if (!status.ok()) return Fail();
  Step("GameGoogleManager::OnSavedGameDataRead Error=", [&] { Stage(BytesToString(data)); });
  // If staging failed, Fail has already ended the load, and calling LoadFromCloud again would run
  // EndLoad twice.
  if (CloudSaveData != kFailed) LoadFromCloud();
}

std::string CloudSave::Blob() const {
  // The counter is one ahead here: 2 means the settings, 3 the totals and 4 row 0. The records are
  // read live at each step, not from a copy taken when the flow began.
  if (CloudSaveData == kTotalsStep) return cloud_blob::ToJson(ClsData::PlaySetting);
  if (CloudSaveData == kFirstRowStep) return cloud_blob::ToJson(ClsData::GamePlayTotal);
  return cloud_blob::ToJson(ClsData::GameRankCurr.at(CloudSaveData - kFirstRowStep - 1));
}

void CloudSave::Stage(const std::string& blob) {
  // Undoes the advance made by GetFileNameLoad: a counter of 4 means step 3, which fills row 0.
  const std::int32_t step = CloudSaveData - 1;
  // A saved game that opens new and empty is one the save skipped: the
  // settings or totals of a device that had no such file yet.
  if (blob.empty() && step < kFirstRowStep) return;
  if (step == kSettingsStep) {
    staged_.settings = cloud_blob::PlaySettingFromJson(blob);
  } else if (step == kTotalsStep) {
    staged_.totals = cloud_blob::GamePlayTotalFromJson(blob);
  } else {
    staged_.rows.at(step - kFirstRowStep) = cloud_blob::RankRowFromJson(blob);
  }
}

void CloudSave::ApplyStaged() {
  if (staged_.settings) ClsData::PlaySetting = *staged_.settings;
  if (staged_.totals) ClsData::GamePlayTotal = *staged_.totals;
  // Rows are replaced as a whole. That relies on EndLoad calling this only after a complete load,
  // when each row has been staged.
  ClsData::GameRankCurr = staged_.rows;
}

void CloudSave::EndSave(bool well) {
  Cloudflag = false;
  ClsData::G_CloudFlagSub = well ? 3 : 9;
  SetTexts(well ? cloud_texts::kSaveDone : cloud_texts::kSaveError);
  ShowButtons(true);
  SetSprCloudSaveLoadingStart(false);
  SetSprCloudSaveMsgStart(true);
}

void CloudSave::EndLoad(bool well) {
  // Every step was read and checked: the records change only now, together.
  if (well) ApplyStaged();
  Cloudflag = false;
  SetSprCloudLoadLoadingStart(false);
  ClsData::G_CloudFlagSub = well ? 3 : 9;
  SetTexts(well ? cloud_texts::kLoadDone : cloud_texts::kLoadError);
  ShowButtons(true);
  SetSprCloudLoadMsgStart(true);
  if (!well) return;
  // The files are written only after the records have been replaced; a failed load returns above
  // and leaves both as they were.
  save_files::FilePlaySettingSave();
  ClsGameCom::FileGamePlayTotalSave();
  ClsGameCom::FileRankSave();
}

platform::Bytes CloudSave::StringToBytes(const std::string& stringToConvert) {
  // Bytes are copied one for one in both directions, with no change of encoding, so the JSON text
  // comes back exactly as it was written.
  return platform::Bytes(stringToConvert.begin(), stringToConvert.end());
}

std::string CloudSave::BytesToString(const platform::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

void CloudSave::SetSprCloudSaveLoadingStart(bool flag) {
  // The save and load variants switch the same node and differ only in the prefix given to
  // CatchAll. The guard keeps a display error from turning into a failed step.
  CatchAll("CloudSave::SetSprCloudSaveLoadingStart Error=", [&] { Show(CloudLoading, flag); });
}

void CloudSave::SetSprCloudLoadLoadingStart(bool flag) {
  CatchAll("CloudSave::SetSprCloudLoadLoadingStart Error=", [&] { Show(CloudLoading, flag); });
}

void CloudSave::SetSprCloudSaveMsgStart(bool flag) {
  CatchAll("CloudSave::SetSprCloudSaveMsgStart Error=", [&] { Show(CloudLoadMsg, flag); });
}

void CloudSave::SetSprCloudLoadMsgStart(bool flag) {
  CatchAll("CloudSave::SetSprCloudLoadMsgStart Error=", [&] { Show(CloudLoadMsg, flag); });
}
