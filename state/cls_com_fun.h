// The game's toolbox of display texts; it keeps no state.
#pragma once

#include <string>

#include "engine/component.h"

class ClsComFun : public engine::Component, public engine::InstanceSlot<ClsComFun> {
 public:
  void Awake() override { ClaimInstance(); }

  // A duration in seconds as at most two units: "1D 1H", "1H 2M", "2M 5S", "45S",
  // or "0" for nothing left (negative times included). Never throws; a failure
  // gives the empty text.
  static std::string Timedisplay(float time) noexcept;
  // The same with the units of the chosen language for the screen: Korean
  // "14분 59초" for English "14M 59S".
  static std::string TimedisplayShown(float time) noexcept;
};
