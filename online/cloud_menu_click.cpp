/*
 * Handles the cloud popup's actions by setting two shared flags in ClsData and passing the call on
 * to CloudSave when an instance exists. G_CloudFlag holds the direction, 1 for save and 2 for
 * load, which CloudSave reads when the flow is started. G_CloudFlagSub is 1 while confirmation is
 * asked and becomes 3 or 9 when the flow ends well or badly. Each handler runs its body inside
 * CatchAll.
 */
#include "online/cloud_menu_click.h"

#include <string>

#include "engine/engine.h"
#include "online/cloud_save.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

void HidePopup();

}  // namespace

namespace cloud_menu_click {

void SaveToCloudPopupShow() {
  CatchAll("ClsMenuClick::SaveToCloudPopupShow Error=", [] {
    ClsData::G_CloudFlag = 1;
    ClsData::G_CloudFlagSub = 1;
    if (CloudSave::instance) CloudSave::instance->SaveToCloudPopupShow();
  });
}

void LoadFromCloudPopupShow() {
  CatchAll("ClsMenuClick::LoadFromCloudPopupShow Error=", [] {
    ClsData::G_CloudFlag = 2;
    ClsData::G_CloudFlagSub = 1;
    if (CloudSave::instance) CloudSave::instance->LoadFromCloudPopupShow();
  });
}

void CloudStart() {
  CatchAll("ClsMenuClick::CloudStart Error=", [] {
    if (CloudSave::instance) CloudSave::instance->CloudStart();
  });
}

void CloudPopupHide() {
  CatchAll("ClsMenuClick::CloudPopupHide Error=", [] { HidePopup(); });
}

}  // namespace cloud_menu_click

namespace {

void HidePopup() {
  LogMgr::ShowLog(
      "ClsMenuClick::CloudPopupHide ClsData.G_CloudFlag=" + std::to_string(ClsData::G_CloudFlag),
      true, 1);
  LogMgr::ShowLog("ClsMenuClick::CloudPopupHide ClsData.G_CloudFlagSub=" +
                      std::to_string(ClsData::G_CloudFlagSub),
                  true, 1);
  // Must run before the flags are cleared below. A save that ends well also leaves sub-flag 3, so
  // the direction is tested too: 2 with 3 loads the scene, 1 with 3 only closes the popup.
  if (ClsData::G_CloudFlag == 2 && ClsData::G_CloudFlagSub == 3 && CloudSave::instance) {
    CloudSave::instance->engine().LoadScene("GameMenu");
  }
  ClsData::G_CloudFlag = 0;
  ClsData::G_CloudFlagSub = 0;
  if (CloudSave::instance) CloudSave::instance->SaveToCloudPopupHide();
}

}  // namespace
