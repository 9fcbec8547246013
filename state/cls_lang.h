// The language component: fills the shared text table ClsData.G_Lang_S with the
// rows of the chosen language. Screens read the table by fixed row number.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/component.h"

class ClsLang : public engine::Component, public engine::InstanceSlot<ClsLang> {
 public:
  // Rows of each language table.
  static constexpr std::size_t kRows = 26;

  void Awake() override { ClaimInstance(); }
  // Refills the table whenever a screen holding this component starts.
  void Start() override { LoadLangData(); }

  // Replaces ClsData.G_Lang_S by 26 empty rows, then fills them (SetL).
  static void LoadLangData();
  // Copies every row of the chosen language: Korean when LangSelect is 1,
  // English for 0 and any other value.
  static void SetL();

 private:
  static const std::array<std::string_view, kRows>& Lang_E();
  static const std::array<std::string_view, kRows>& Lang_K();
};
