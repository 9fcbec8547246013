// One row of the ranking popup: rank number, medal, background and podium
// decoration, set once; the row's values, set on every refill.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/node.h"
#include "platform/clock.h"
#include "state/language_switch.h"

class ClsRank : public engine::Component, public LanguageListener {
 public:
  engine::Text* txtRank = nullptr;
  // Label of the score: language row 0.
  engine::Text* txtScore = nullptr;
  engine::Text* txtScoreValue = nullptr;
  // Label of the highest number: language row 1.
  engine::Text* txtResque = nullptr;
  engine::Text* txtResqueValue = nullptr;
  // "C" on the row of the unfinished game.
  engine::Text* txtMaxValue = nullptr;
  // The short date the row was written.
  engine::Text* txtTime = nullptr;
  engine::Image* ImgMedal = nullptr;
  // Podium decoration, shown on ranks 1 to 3.
  engine::Image* ImgFlower = nullptr;
  engine::Image* ImgBg = nullptr;

  // Finds the row's objects inside its own object.
  void Awake() override;
  // Labels, rank number (the object's name), decoration and medal.
  void Start() override;
  // Rewrites the two labels.
  void OnLanguageChanged() override;

  // Medal and background by rank number.
  void SetMedal();
  // Shows one ranking row; a score of 0 leaves the four value texts empty.
  void SetData(double Score_, std::int32_t MaxValue_, const platform::DateTime& Time_,
               bool isCurrPlay);

 private:
  void WriteLabels();

  std::int32_t rank_ = 0;
};
