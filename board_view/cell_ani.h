// One figure of the animal panel: the level number, the animal's picture, a
// lock drawn over it and two marks that blink when the figure is reset.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/task.h"

class CellAni : public engine::Component {
 public:
  // How long the two marks stay shown when a figure blinks.
  static constexpr double kBlinkSeconds = 0.5;

  engine::Text* txtRank = nullptr;
  engine::Text* txtRescue = nullptr;
  engine::Image* ImgMaxAnimal = nullptr;
  engine::Image* ImgLock = nullptr;
  engine::Node* ObjB1 = nullptr;
  engine::Node* ObjB2 = nullptr;
  // The level number read from the figure's name; -1 until the figure starts.
  int Rank_ = -1;

  // Finds the figure's parts inside its own object, by their field names.
  void Awake() override;
  // Shows the figure's name as its level, reads the level and applies the lock rule.
  void Start() override;

  // Shows `sprite_` as the animal picture.
  void SetImage(const std::string& sprite_);
  // Blinks the marks when the figure has a level and an empty counter; then
  // shows the lock and clears the counter.
  void SetResqueCnt();
  // Shows the selection mark.
  void SetExchSelectingCell();
  // Hides the selection mark.
  void ExchSelectCancel();

 private:
  // The marks are parts of this figure, so they outlive the routine.
  engine::Task IEBlink(engine::Node& b1, engine::Node& b2);
};
