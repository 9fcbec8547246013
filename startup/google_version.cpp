/*
 * Writes the version notice into the popup and makes it visible. ClsLogo::VersionCheckRecv drives
 * it: it asks CanShow, stores the kind in ClsData::VerKind, then calls VersionUPShow, which reads
 * that field. Awake has to find the objects before that.
 */
#include "startup/google_version.h"

#include <stdexcept>

#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

// The notice by kind and language; nothing for any other kind.
const char* NoticeText(int kind, bool korean) {
  if (kind == 1) {
    return korean ? "새로운 버전이 있습니다.업그레이드 하시겠습니까?"
                  : "There is a new version.Do you want to upgrade?";
  }
  if (kind == 2) {
    return korean ? "새로운 버전이 있습니다.업그레이드 하십시오."
                  : "There is a new version.Please upgrade.";
  }
  return nullptr;
}

}  // namespace

void GoogleVersion::Awake() {
  if (!ClaimInstance()) return;
  PanVersion = FindObject("PanVersion");
  btnVersionCancel = FindObject("btnVersionCancel");
  VersionDesc = FindObject<engine::Text>("VersionDesc");
}

void GoogleVersion::VersionUPShow() {
  CatchAll("GoogleVersion::VersionUPShow Error=", [this] {
    const char* text = NoticeText(ClsData::VerKind, ClsData::PlaySetting.LangSelect != 0);
    // Kind 0 ends here, before a missing popup could count as an error.
    if (!text) return;
    if (!PanVersion || !VersionDesc) throw std::runtime_error("the version popup is missing");
    VersionDesc->text = text;
    PanVersion->SetActive(true);
  });
}
