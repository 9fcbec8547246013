// The main menu's cloud buttons (the cloud handlers of ClsMenuClick): open the
// save or load confirmation, the popup's OK and its close button.
#pragma once

namespace cloud_menu_click {

void SaveToCloudPopupShow();
void LoadFromCloudPopupShow();
void CloudStart();
// Logs both cloud flags, rebuilds the menu after a load that ended well, resets
// the flags and hides the popup.
void CloudPopupHide();

}  // namespace cloud_menu_click
