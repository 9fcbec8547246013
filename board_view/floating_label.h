// A floating gain label: shows a number at a board position and rises at a
// constant speed for a fixed time, then parks out of sight. Score and gem labels
// differ only in their timing and their log names.
#pragma once

#include <string>

#include "board_view/view_pool.h"
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/node.h"

class FloatingLabel : public PooledView {
 public:
  static constexpr engine::Vec2 kParked{5000, 5000};

  engine::Text* txtvalue_ = nullptr;

  void Awake() override;

 protected:
  // `idlePrefix` and `showPrefix` name the two operations in failure reports.
  FloatingLabel(double seconds, double unitsPerSecond, std::string idlePrefix,
                std::string showPrefix)
      : seconds_(seconds),
        speed_(unitsPerSecond),
        idlePrefix_(std::move(idlePrefix)),
        showPrefix_(std::move(showPrefix)) {}
  // Puts the label into its idle state; parking it ends every rise on it.
  void Idle();
  // Shows `value` at `start` and starts a rise.
  void Show(int value, engine::Vec2 start);

 private:
  // One step of a rise; a label shown again while it rises runs a second rise
  // beside the first, and the first to end parks it.
  bool Step(const ViewMotion& rise) override;
  void Park();
  // How far the label rises in the last frame's time.
  float RiseOfAFrame() const;

  double seconds_;
  double speed_;
  std::string idlePrefix_;
  std::string showPrefix_;
};

// A floating score label: rises 60 units a second for 1 s.
class AddScore : public FloatingLabel {
 public:
  AddScore()
      : FloatingLabel(1.0, 60.0, "AddScore::AddScoreInit error=", "AddScore::SetAddScore error=") {}
  void AddScoreInit() { Idle(); }
  void SetAddScore(int value_, engine::Vec2 Startpos_) { Show(value_, Startpos_); }
};

// A floating gem label: rises 70.2 units a second for 1.1 s.
class AddMoney : public FloatingLabel {
 public:
  AddMoney()
      : FloatingLabel(1.1, 70.2, "AddMoney::AddMoneyInit error=", "AddMoney::SetAddMoney error=") {}
  void AddMoneyInit() { Idle(); }
  void SetAddMoney(int value_, engine::Vec2 Startpos_) { Show(value_, Startpos_); }
};
