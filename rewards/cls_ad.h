// One reward button of the menu's shop: its reward's title and description, a
// countdown and a gauge while its slot cools down, and the claim.
//
// Screen-data props: "Kind_" (1 to 4, also its slot in ClsData.ADInfo) and the
// names of its widgets among its own objects: "txtTitle_", "txtDesc_",
// "txttimeRest_" (texts), "ImgRestTime" (an image whose fill shows the share of
// the cooldown still to run), "TxtReady" (shown only while the reward is ready) and
// "txtGain_" (a hidden text that shows what a claim gave, "+1" or "+100", rising).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine_runner.h"
#include "engine/task.h"
#include "state/language_switch.h"

class ClsAD : public engine::Component, public LanguageListener {
 public:
  std::int32_t Kind_ = 0;
  engine::Text* txtTitle_ = nullptr;
  engine::Text* txtDesc_ = nullptr;
  engine::Text* txttimeRest_ = nullptr;
  engine::Image* ImgRestTime = nullptr;
  engine::Node* TxtReady = nullptr;
  engine::Text* txtGain_ = nullptr;

  void Awake() override;
  void OnDestroy() override;

  // The title and description of its reward in the current language.
  void SetAD1();
  // Rewrites the title, description and countdown.
  void OnLanguageChanged() override;
  // Restarts the countdown display.
  void SetAD2();
  // The claim: grants and cools down when ready, else only the refusal sound.
  void OnClick();

 private:
  // The countdown display: now, then once a second.
  engine::Task SetRestTime();
  void ShowRestTime();
  void Grant() const;
  // Shows what the claim gave, rising from the button, then hides it.
  engine::Task RiseGain(std::string gain);

  engine::RoutineId countdown_ = 0;
  engine::RoutineId rising_ = 0;
};
