#include "startup/cls_logo.h"

#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/widgets.h"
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
#include "state/screen_size.h"
#include "state/view_settings.h"

namespace {

// The key of the published version at the root of the database.
constexpr const char* kVersionKey = "KovraVersion";
// How long the version check holds the start tap.
constexpr double kVersionWaitSeconds = 3;
constexpr double kLogoSeconds = 1;
constexpr double kBlinkSeconds = 0.4;

// The scale of the start pictures from a screen width on; 0 keeps the designed size.
struct WidthStep {
  float fromWidth;
  float pictures;
};

constexpr WidthStep kWidthSteps[] = {
    {1400, 0}, {1300, 0.9f}, {1200, 0.8f}, {1000, 0.7f}, {900, 0.6f}, {0, 0.5f},
};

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
  // The objects the screen lacks are logged (the log keeps the line until the
  // save directory is set); every step leaves them out.
  CatchAll("ClsLogo::Awake Error=", [this] { FindParts(); });
  CatchAll("ClsLogo::Awake Error=", [this] {
    engine().SetTargetFrameRate(60);
    save_files::SetSaveDirectory();
    engine::ShowAll({ImgLoading}, false);
  });
}

void ClsLogo::FindParts() {
  DatabaseUrl = platform::SettingOr(kDatabaseUrlSetting, "");
  Appurl = platform::SettingOr(kStoreUrlSetting, "");
  std::string missing;
  const auto find = [&]<class T>(T*& field, const char* name) {
    field = FindObject<T>(name);
    if (!field) missing += std::string(missing.empty() ? "'" : ", '") + name + "'";
  };
  find(PanLogo, "PanLogo");
  find(PanStart, "PanStart");
  find(ImgStart, "ImgStart");
  find(ImgStart1, "ImgStart1");
  find(ImgStart2, "ImgStart2");
  find(ImgLoading, "ImgLoading");
  find(txtStartClick, "txtStartClick");
  find(PanVersion, "PanVersion");
  find(btnVersionCancel, "btnVersionCancel");
  find(VersionDesc, "VersionDesc");
  if (!missing.empty()) throw std::runtime_error("the screen has no object " + missing);
}

bool ClsLogo::HasVersionPopup() const {
  return PanVersion && btnVersionCancel && VersionDesc;
}

void ClsLogo::Start() {
  CatchAll("ClsLogo::Start Error=", [this] {
    FitToScreen();
    engine::ShowAll({PanVersion, PanStart}, false);
    engine::ShowAll({PanLogo}, true);
    // Preliminary settings; the loaders below replace them or fill in their defaults.
    ClsData::PlaySetting = PlaySettingStru(true, false, false, false, false, 0, 0);
    ClsData::SoundSetting = SoundSettingStru(true, true, 100, 100, 1);
    VersionCheck();
    StartCoroutine(IEVersionCheck());
    FilePlaySettingLoad();
    FileSoundSettingLoad();
    view_settings::Load();
    Invoke([this] { LogoDisabled(); }, kLogoSeconds);
    StartCoroutine(IEStartClick());
  });
}

void ClsLogo::OnScreenResize() {
  FitToScreen();
}

void ClsLogo::FitToScreen() {
  ScreenSetWidth(RecordScreenSize(engine()));
}

void ClsLogo::OnDestroy() {
  versionRead_.Abandon();
}

void ClsLogo::LogoDisabled() {
  CatchAll("ClsLogo::LogoDisabled Error=", [this] {
    engine::ShowAll({PanStart}, true);
    engine::ShowAll({PanLogo}, false);
  });
}

engine::Task ClsLogo::IEStartClick() {
  co_await engine::WaitForSeconds(kLogoSeconds);
  for (;;) {
    // Without a start panel nothing can be tapped: the start goes on by itself
    // as soon as the version check lets it.
    if (!PanStart) GameStartClick();
    engine::ShowAll({txtStartClick}, false);
    co_await engine::WaitForSeconds(kBlinkSeconds);
    engine::ShowAll({txtStartClick}, true);
    co_await engine::WaitForSeconds(kBlinkSeconds);
  }
}

void ClsLogo::GameStartClick() {
  CatchAll("ClsLogo::GameStartClick Error=", [this] {
    if (ClsData::VerFlag) {
      StopCoroutine(pulse_);
      pulse_ = StartCoroutine(PulsePrompt());
      return;
    }
    engine::ShowAll({ImgLoading}, true);
    if (!LoadingSceneManager::instance) throw std::runtime_error("no screen loader");
    LoadingSceneManager::instance->LoadScene("GameMenu");
    // The menu is on its way: a notice arriving now would be shown to nobody.
    versionRead_.Abandon();
  });
}

engine::Task ClsLogo::PulsePrompt() {
  if (!txtStartClick) co_return;
  constexpr double kSeconds = 0.3;
  constexpr float kSwell = 0.15f;
  for (double t = 0; t < kSeconds; t += engine().deltaTime()) {
    // Up and back down along half a sine wave.
    const float scale = 1 + kSwell * static_cast<float>(std::sin(3.14159265358979 * t / kSeconds));
    txtStartClick->SetLocalScale({scale, scale});
    co_await engine::NextFrame();
  }
  txtStartClick->SetLocalScale({1, 1});
}

void ClsLogo::ScreenSetWidth(float w_) {
  engine::ScaleAll({ImgStart, ImgStart1, ImgStart2, PanVersion},
                   engine::StepForWidth(kWidthSteps, w_).pictures);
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
    versionRead_ = engine().background().Start([this, url = DatabaseUrl](
                                                   platform::StopToken stop,
                                                   const engine::BackgroundTasks::Finish& finish) {
      platform::ReadDatabaseValue(platform::CurrentHttpClient(), url, kVersionKey, std::move(stop),
                                  [this, finish](const std::optional<std::string>& value) {
                                    if (!value)
                                      return finish({});  // a failed read ends the check quietly
                                    finish([this, ss = *value] { VersionCheckRecv(ss); });
                                  });
    });
  });
}

void ClsLogo::VersionCheckRecv(const std::string& ss) {
  CatchAll("ClsLogo::VersionCheckRecv Error=", [&] {
    const VersionNotice notice = DecideVersionNotice(platform::AppVersion(), ss);
    if (!notice.trace.empty()) LogMgr::ShowLog(notice.trace, true, 3);
    if (notice.kind == 0) return;
    // A notice nobody can see must not hold the start.
    if (!GoogleVersion::instance || !GoogleVersion::instance->CanShow() || !HasVersionPopup()) {
      throw std::runtime_error("the screen has no version popup");
    }
    ClsData::VerKind = notice.kind;
    ClsData::VerFlag = true;
    GoogleVersion::instance->VersionUPShow();
  });
}

engine::Task ClsLogo::IEVersionCheck() {
  co_await engine::WaitForSeconds(kVersionWaitSeconds);
  CatchAll("ClsLogo::IEVersionCheck Error=", [this] {
    if (!ClsData::VerFlag) return;
    const int kind = ClsData::VerKind;
    if ((kind == 1 || kind == 2) && HasVersionPopup()) {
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
    engine::ShowAll({PanVersion}, false);
  });
}
