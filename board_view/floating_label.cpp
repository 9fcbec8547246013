#include "board_view/floating_label.h"

#include "engine/engine.h"
#include "state/log_mgr.h"

void FloatingLabel::Awake() {
  txtvalue_ = dynamic_cast<engine::Text*>(&node());
  if (!txtvalue_) txtvalue_ = node().FindAs<engine::Text>("TxtValue");
}

void FloatingLabel::Idle() {
  CatchAll(idlePrefix_, [&] { Park(); });
}

void FloatingLabel::Park() {
  EndMotions();
  // The text stays on the hidden label: the next gain, most often of as many
  // digits, is then written over it in place.
  SetShown(false);
  node().SetLocalPosition(kParked);
}

void FloatingLabel::Show(int value, engine::Vec2 start) {
  CatchAll(showPrefix_, [&] {
    // The label shows its first frame's rise at once.
    node().SetLocalPosition({start.x, start.y + RiseOfAFrame()});
    txtvalue_->text.ShowDecimal(value);
    SetShown(true);
    StartMotion(start, start);
  });
}

bool FloatingLabel::Step(const ViewMotion& rise) {
  if (engine().time() - rise.started > seconds_) {
    Park();
    return false;
  }
  const engine::Vec2 at = node().localPosition();
  node().SetLocalPosition({at.x, at.y + RiseOfAFrame()});
  return true;
}

float FloatingLabel::RiseOfAFrame() const {
  return static_cast<float>(speed_ * engine().deltaTime());
}
