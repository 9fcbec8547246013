// A floating gain label: shows a number at a board position and rises at a
// constant speed for a fixed time, then parks out of sight. Score and gem labels
// differ only in their timing and their log names.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/task.h"

class FloatingLabel : public engine::Component {
 public:
  static constexpr engine::Vec2 kParked{5000, 5000};

  engine::Text* txtvalue_ = nullptr;

  void Awake() override;
  // True while the label is shown: the pool's busy test.
  bool IsActived() const { return node().activeSelf(); }

 protected:
  FloatingLabel(double seconds, double unitsPerSecond, std::string className)
      : seconds_(seconds), speed_(unitsPerSecond), className_(std::move(className)) {}
  // Puts the label into its idle state; hiding it ends every rise on it.
  void Idle(const char* operation);
  // Shows `value` at `start` and starts a rise.
  void Show(int value, engine::Vec2 start, const char* operation);

 private:
  engine::Task Rise();
  void Park();

  double seconds_;
  double speed_;
  std::string className_;
};

// A floating score label: rises 60 units a second for 1 s.
class AddScore : public FloatingLabel {
 public:
  AddScore() : FloatingLabel(1.0, 60.0, "AddScore") {}
  void AddScoreInit() { Idle("AddScoreInit"); }
  void SetAddScore(int value_, engine::Vec2 Startpos_) { Show(value_, Startpos_, "SetAddScore"); }
};

// A floating gem label: rises 70.2 units a second for 1.1 s.
class AddMoney : public FloatingLabel {
 public:
  AddMoney() : FloatingLabel(1.1, 70.2, "AddMoney") {}
  void AddMoneyInit() { Idle("AddMoneyInit"); }
  void SetAddMoney(int value_, engine::Vec2 Startpos_) { Show(value_, Startpos_, "SetAddMoney"); }
};
