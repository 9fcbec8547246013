/*
 * Shows one slot of ClsData::ADInfo and turns a click into a reward. The display coroutine only
 * reads the slot's remaining time; ClsADMgr lowers it. A click on a ready slot grants through the
 * manager, starts the rising text, refills the cooldown and saves, in that order. Awake must have
 * run first, since it sets the slot number and finds the widgets.
 */
#include "rewards/cls_ad.h"

#include <stdexcept>
#include <string>

#include "board/items.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "platform/float_text.h"
#include "rewards/cls_ad_mgr.h"
#include "sound/cls_sound_manager.h"
#include "state/cls_com_fun.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/number_format.h"

namespace {

// The shortest decimal form that reads back as `v` ("900", "123.5").
std::string DecimalText(float v) {
  return platform::ShortestText(v);
}

// The object of type T named by prop `prop` among the objects under `root`;
// none when the prop is absent.
template <class T>
T* Widget(engine::Node& root, const nlohmann::json& props, const char* prop) {
  if (!props.is_object() || !props.contains(prop)) return nullptr;
  return root.FindAs<T>(props[prop].get<std::string>());
}

}  // namespace

void ClsAD::Awake() {
  const nlohmann::json& p = props();
  Kind_ = p.is_object() ? p.value("Kind_", 0) : 0;
  txtTitle_ = Widget<engine::Text>(node(), p, "txtTitle_");
  txtDesc_ = Widget<engine::Text>(node(), p, "txtDesc_");
  txttimeRest_ = Widget<engine::Text>(node(), p, "txttimeRest_");
  ImgRestTime = Widget<engine::Image>(node(), p, "ImgRestTime");
  TxtReady = Widget<engine::Node>(node(), p, "TxtReady");
  txtGain_ = Widget<engine::Text>(node(), p, "txtGain_");
}

void ClsAD::OnDestroy() {
  // The manager keeps plain pointers to the buttons, so this one must be taken out before it is
  // gone.
  if (ClsADMgr* manager = ClsADMgr::instance) manager->Unbind(this);
}

void ClsAD::SetAD1() {
  const Item* item = FindItem(Kind_);
  if (!item) return;
  engine::Write(txtTitle_, ClsData::G_Lang_S.at(item->titleRow));
  engine::Write(txtDesc_, ClsData::G_Lang_S.at(item->textRow));
}

void ClsAD::OnLanguageChanged() {
  SetAD1();
  ShowRestTime();
}

void ClsAD::SetAD2() {
  // Without this, each call would leave one more endless loop writing to the same widgets.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(SetRestTime());
}

engine::Task ClsAD::SetRestTime() {
  for (;;) {
    ShowRestTime();
    co_await engine::WaitForSeconds(1);
  }
}

void ClsAD::ShowRestTime() {
  // at() throws for a Kind_ outside the array instead of reading past it.
  const ADInfoStru& slot = ClsData::ADInfo.at(Kind_);
  const float rest = slot.timeRest_;
  engine::Write(txttimeRest_, rest > 0 ? ClsComFun::TimedisplayShown(rest) : "");
  // With 225 s left of 900 the gauge is a quarter full. A ready slot gets 0 without dividing.
  if (ImgRestTime) ImgRestTime->fillAmount = rest > 0 ? rest / slot.timeStd_ : 0;
  if (TxtReady) TxtReady->SetActive(rest <= 0);
}

void ClsAD::OnClick() {
  CatchAll("ClsAD::OnClick=", [this] {
    LogMgr::ShowLog("ClsAD::OnClick Kind_=" + std::to_string(Kind_), true, 3);
    ADInfoStru& slot = ClsData::ADInfo.at(Kind_);
    LogMgr::ShowLog("ClsAD::OnClick ClsData.ADInfo[Kind_].timeRest_=" + DecimalText(slot.timeRest_),
                    true, 3);
    if (slot.timeRest_ > 0) {
      ClsSoundManager::Play("AClipLose");
      return;
    }
    ClsSoundManager::Play("AClipBtn");
    // Grant throws when there is no manager or no item, which leaves the cooldown unset and the
    // reward still claimable.
    Grant();
    if (const Item* item = FindItem(Kind_)) {
      StopCoroutine(rising_);
      rising_ = StartCoroutine(
          RiseGain(item->rewardGems > 0 ? "+" + FormatNumber(item->rewardGems) : "+1"));
    }
    // The full cooldown has to be in the slot before SaveClaim writes it. The manager is known to
    // exist here, because Grant throws without one.
    slot.timeRest_ = slot.timeStd_;
    ClsADMgr::instance->SaveClaim();
  });
}

engine::Task ClsAD::RiseGain(std::string gain) {
  if (!txtGain_) co_return;
  constexpr double kSeconds = 1.0;
  constexpr float kRise = 120;  // units over the whole rise
  // The resting place is read from the text itself, so the end of the rise has to put it back.
  const engine::Vec2 start = txtGain_->localPosition();
  txtGain_->text = gain;
  txtGain_->SetActive(true);
  for (double t = 0; t < kSeconds; t += engine().deltaTime()) {
    // Half a second in, share is 0.5: the text is 60 units up and half transparent. The first
    // frame of a rise has share 0, which makes it opaque again.
    const float share = static_cast<float>(t / kSeconds);
    txtGain_->SetLocalPosition({start.x, start.y + kRise * share});
    txtGain_->SetOpacity(1 - share);
    co_await engine::NextFrame();
  }
  txtGain_->SetLocalPosition(start);
  txtGain_->SetActive(false);
}

void ClsAD::Grant() const {
  ClsADMgr* manager = ClsADMgr::instance;
  if (!manager) throw std::runtime_error("no reward manager");
  const Item* item = FindItem(Kind_);
  if (!item) throw std::out_of_range("no reward of kind " + std::to_string(Kind_));
  manager->GrantReward(*item);
}
