#include "startup/cls_logo.h"

#include <stdexcept>

#include "engine/engine.h"
#include "platform/http_client.h"
#include "platform/realtime_database.h"
#include "platform/settings.h"
#include "platform/system.h"
#include "startup/google_version.h"
#include "startup/loading_scene_manager.h"
#include "startup/version_notice.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

namespace {

// The key of the published version at the root of the database.
constexpr const char* kVersionKey = "KovraVersion";
// How long the version check holds the start tap.
constexpr double kVersionWaitSeconds = 3;
constexpr double kLogoSeconds = 1;
constexpr double kBlinkSeconds = 0.4;

// The scale of the start pictures for a screen width; 1 is the designed size.
float WidthScale(float width) {
  if (width >= 1400) return 1;
  if (width >= 1300) return 0.9f;
  if (width >= 1200) return 0.8f;
  if (width >= 1000) return 0.7f;
  if (width >= 900) return 0.6f;
  return 0.5f;
}

template <class T = engine::Node>
T* Required(const ClsLogo& logo, const char* name) {
  T* found = logo.FindObject<T>(name);
  if (!found) throw std::runtime_error(std::string("the screen has no object '") + name + "'");
  return found;
}

// The popup text the version routine writes, by notice kind and language.
const char* RoutineNoticeText(int kind, bool korean) {
  if (kind == 1) {
    return korean ? "새로운 버전이 있습니다.  업그레이드 하시겠습니까?"
                  : "There is a new version.    Do you want to upgrade?";
  }
  return korean ? "새로운 버전이 있습니다.  업그레이드 하십시오."
                : "There is a new version.     Please upgrade.";
}

}  // namespace

void ClsLogo::Awake() {
  if (!ClaimInstance()) return;
  CatchAll("ClsLogo::Awake Error=", [this] { FindParts(); });
  CatchAll("ClsLogo::Awake Error=", [this] {
    engine().SetTargetFrameRate(60);
    save_files::SetSaveDirectory();
    ImgLoading->SetActive(false);
  });
}

void ClsLogo::FindParts() {
  PanLogo = Required(*this, "PanLogo");
  PanStart = Required(*this, "PanStart");
  ImgStart = Required(*this, "ImgStart");
  ImgStart1 = Required(*this, "ImgStart1");
  ImgStart2 = Required(*this, "ImgStart2");
  ImgLoading = Required(*this, "ImgLoading");
  txtStartClick = Required(*this, "txtStartClick");
  PanVersion = Required(*this, "PanVersion");
  btnVersionCancel = Required(*this, "btnVersionCancel");
  VersionDesc = Required<engine::Text>(*this, "VersionDesc");
  DatabaseUrl = platform::SettingOr(kDatabaseUrlSetting, "");
  Appurl = platform::SettingOr(kStoreUrlSetting, "");
}

void ClsLogo::Start() {
  CatchAll("ClsLogo::Start Error=", [this] {
    // Every routine below drives these objects.
    if (!VersionDesc) throw std::runtime_error("the start-up screen's objects are missing");
    ClsData::G_ScreenW = engine().screenWidth();
    ClsData::G_ScreenH = engine().screenHeight();
    ScreenSetWidth(ClsData::G_ScreenW);
    PanVersion->SetActive(false);
    PanLogo->SetActive(true);
    PanStart->SetActive(false);
    // Preliminary settings; the loaders below replace them or fill in their defaults.
    ClsData::PlaySetting = PlaySettingStru(true, false, false, false, false, 0, 0);
    ClsData::SoundSetting = SoundSettingStru(true, true, 100, 100, 1);
    VersionCheck();
    StartCoroutine(IEVersionCheck());
    FilePlaySettingLoad();
    FileSoundSettingLoad();
    Invoke([this] { LogoDisabled(); }, kLogoSeconds);
    StartCoroutine(IEStartClick());
  });
}

void ClsLogo::OnDestroy() {
  versionRead_.Abandon();
}

void ClsLogo::LogoDisabled() {
  CatchAll("ClsLogo::LogoDisabled Error=", [this] {
    PanStart->SetActive(true);
    PanLogo->SetActive(false);
  });
}

engine::Task ClsLogo::IEStartClick() {
  co_await engine::WaitForSeconds(kLogoSeconds);
  for (;;) {
    txtStartClick->SetActive(false);
    co_await engine::WaitForSeconds(kBlinkSeconds);
    txtStartClick->SetActive(true);
    co_await engine::WaitForSeconds(kBlinkSeconds);
  }
}

void ClsLogo::GameStartClick() {
  CatchAll("ClsLogo::GameStartClick Error=", [this] {
    if (ClsData::VerFlag) return;
    ImgLoading->SetActive(true);
    if (!LoadingSceneManager::instance) throw std::runtime_error("no screen loader");
    LoadingSceneManager::instance->LoadScene("GameMenu");
    // The menu is on its way: a notice arriving now would be shown to nobody.
    versionRead_.Abandon();
  });
}

void ClsLogo::ScreenSetWidth(float w_) {
  const float s = WidthScale(w_);
  if (s == 1) return;  // the designed size stays as it is
  for (engine::Node* node : {ImgStart, ImgStart1, ImgStart2, PanVersion}) {
    node->SetLocalScale({s, s});
  }
}

void ClsLogo::InitPlaySetting() {
  save_files::InitPlaySetting();
}

void ClsLogo::InitSoundSetting() {
  save_files::InitSoundSetting();
}

void ClsLogo::FilePlaySettingLoad() {
  save_files::FilePlaySettingLoad();
}

void ClsLogo::FileSoundSettingLoad() {
  save_files::FileSoundSettingLoad();
}

void ClsLogo::VersionCheck() {
  CatchAll("ClsLogo::VersionCheck  Error=", [this] {
    if (DatabaseUrl.empty()) return;  // no database configured: nothing to ask
    // The URL itself stays out of the log: it may carry an access token.
    if (!platform::IsHttpUrl(DatabaseUrl)) {
      throw std::runtime_error("the database URL must start with http:// or https://");
    }
    versionRead_ = engine().background().Run(
        [this, url = DatabaseUrl](platform::StopToken stop) -> std::function<void()> {
          const auto value = platform::ReadDatabaseValue(platform::CurrentHttpClient(), url,
                                                         kVersionKey, std::move(stop));
          if (!value) return {};  // a failed read ends the check quietly
          return [this, ss = *value] { VersionCheckRecv(ss); };
        });
  });
}

void ClsLogo::VersionCheckRecv(const std::string& ss) {
  CatchAll("ClsLogo::VersionCheckRecv Error=", [&] {
    const VersionNotice notice = DecideVersionNotice(platform::AppVersion(), ss);
    if (!notice.trace.empty()) LogMgr::ShowLog(notice.trace, true, 3);
    if (notice.kind == 0) return;
    ClsData::VerKind = notice.kind;
    ClsData::VerFlag = true;
    if (!GoogleVersion::instance) throw std::runtime_error("no version popup");
    GoogleVersion::instance->VersionUPShow();
  });
}

engine::Task ClsLogo::IEVersionCheck() {
  co_await engine::WaitForSeconds(kVersionWaitSeconds);
  CatchAll("ClsLogo::IEVersionCheck Error=", [this] {
    if (!ClsData::VerFlag) return;
    const int kind = ClsData::VerKind;
    if (kind == 1 || kind == 2) {
      // As published: the minor notice hides the cancel button, the major one shows it.
      btnVersionCancel->SetActive(kind == 2);
      VersionDesc->text = RoutineNoticeText(kind, ClsData::PlaySetting.LangSelect != 0);
      PanVersion->SetActive(true);
    }
    ClsData::VerFlag = false;
  });
}

void ClsLogo::PopUpCloseClick() {
  CatchAll("ClsLogo::PopUpCloseClick Error=", [this] {
    ClsData::VerFlag = false;
    ClsData::VerKind = 0;
    PanVersion->SetActive(false);
  });
}
