/*
 * Shows the panel with its message and starts a countdown that hides it again.
 */
#include "play_screen/cls_toast.h"

void ClsToast::Awake() {
  if (!ClaimInstance()) return;
  text_ = node().FindAs<engine::Text>("txtToast");
}

void ClsToast::Show(const std::string& text) {
  if (text_) text_->text = text;
  node().SetActive(true);
  // Otherwise a message shown 1 second after another would vanish after 0.5 seconds.
  StopCoroutine(hiding_);
  hiding_ = StartCoroutine(HideLater());
}

engine::Task ClsToast::HideLater() {
  co_await engine::WaitForSeconds(kShownSeconds);
  node().SetActive(false);
}
