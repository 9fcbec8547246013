// Holder of the two file writers that many screens call: the totals and the
// ranking. It also puts the notice on screen when progress cannot be saved or
// when an unreadable save file was kept aside.
#pragma once

#include <string>

#include "engine/component.h"

class ClsGameCom : public engine::Component, public engine::InstanceSlot<ClsGameCom> {
 public:
  void Awake() override;
  ~ClsGameCom() override;

  // Writes ClsData.GamePlayTotal to the totals file.
  static void FileGamePlayTotalSave();
  // Writes ClsData.GameRankCurr to the ranking file.
  static void FileRankSave();

  // The notice shown when a save failed for `reason`, in the chosen language.
  static std::string SaveFailureNotice(const std::string& reason);
  // The notice shown when an unreadable save file was kept aside as `kept_name`.
  static std::string UnreadableFileNotice(const std::string& kept_name);

 private:
  bool handlesNotices_ = false;
};
