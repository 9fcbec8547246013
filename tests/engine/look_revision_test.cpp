// The look revision moves on with every change a frame would draw differently,
// and stays put for writes that leave the look as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/look_revision.h"
#include "engine/node.h"

namespace {

using engine::Color;
using engine::LookRevision;

// The root owns the nodes and the pointers only refer to them. It has to stay the first member,
// because the initialisers after it add their nodes to it.
struct Tree {
  engine::Node root{"Canvas"};
  // AddChild returns a plain Node pointer; looking the node up from itself by its own name gives
  // it back as its concrete type.
  engine::Image* image =
      root.AddChild(std::make_unique<engine::Image>("Img"))->FindAs<engine::Image>("Img");
  engine::Text* text =
      root.AddChild(std::make_unique<engine::Text>("Txt"))->FindAs<engine::Text>("Txt");
  engine::Slider* slider =
      root.AddChild(std::make_unique<engine::Slider>("Sld"))->FindAs<engine::Slider>("Sld");
  engine::Toggle* toggle =
      root.AddChild(std::make_unique<engine::Toggle>("Tgl"))->FindAs<engine::Toggle>("Tgl");
};

struct Case {
  const char* what;
  std::function<void(Tree&)> change;
};

// Each case writes a value that differs from what a new tree holds, since writing an equal value
// would rightly leave the revision alone.
TEST(LookRevision, EveryDrawnChangeMovesItOn) {
  const std::vector<Case> cases = {
      {"shown state", [](Tree& t) { t.image->SetActive(false); }},
      {"position",
       [](Tree& t) {
         t.image->SetLocalPosition({3, 4});
       }},
      {"scale",
       [](Tree& t) {
         t.root.SetLocalScale({2, 2});
       }},
      {"size",
       [](Tree& t) {
         t.text->SetSize({7, 8});
       }},
      {"anchor",
       [](Tree& t) {
         t.text->SetAnchor({1, 1});
       }},
      {"pivot",
       [](Tree& t) {
         t.text->SetPivot({-1, 1});
       }},
      {"filling the parent", [](Tree& t) { t.image->SetFillsParent(true); }},
      {"opacity", [](Tree& t) { t.root.SetOpacity(0.5f); }},
      {"a new child", [](Tree& t) { t.root.AddChild(std::make_unique<engine::Node>("n")); }},
      {"a removed child", [](Tree& t) { t.root.RemoveChild(t.image); }},
      {"colour",
       [](Tree& t) {
         t.image->color = Color{1, 2, 3, 4};
       }},
      {"picture", [](Tree& t) { t.image->picture = "tile"; }},
      {"fill amount", [](Tree& t) { t.image->fillAmount = 0.5f; }},
      {"corner radius", [](Tree& t) { t.image->cornerRadius = 9; }},
      {"text", [](Tree& t) { t.text->text = "hello"; }},
      {"text edited in place", [](Tree& t) { t.text->text.Edit() += "!"; }},
      {"font size", [](Tree& t) { t.text->fontSize = 12; }},
      {"alignment", [](Tree& t) { t.text->align = engine::TextAlign::kLeft; }},
      {"shadow",
       [](Tree& t) {
         t.text->shadow = Color{0, 0, 0, 255};
       }},
      {"slider value", [](Tree& t) { t.slider->SetValue(1); }},
      {"slider range", [](Tree& t) { t.slider->maxValue = 5; }},
      {"toggle state", [](Tree& t) { t.toggle->SetIsOn(true); }},
  };
  for (const Case& c : cases) {
    Tree t;
    // The revision is global and building the tree moves it on too, so it is read after the tree
    // is complete and just before the change.
    const auto before = LookRevision();
    c.change(t);
    // Only a difference counts: one change may move the revision on by more than one.
    EXPECT_NE(LookRevision(), before) << c.what;
  }
}

TEST(LookRevision, WritingTheSameValuesLeavesItAsItWas) {
  Tree t;
  // These two writes come before the reading, so that repeating them below changes nothing.
  t.text->text = "42";
  t.image->SetLocalPosition({5, 6});
  const auto before = LookRevision();
  t.text->text = "42";
  // Writing back the value just read keeps this test free of the default font size, and the colour
  // below works the same way.
  t.text->fontSize = t.text->fontSize.get();
  t.image->color = t.image->color.get();
  t.image->SetLocalPosition({5, 6});
  // This write and the slider and toggle writes below repeat a new node's defaults: active, value
  // 0 and off.
  t.image->SetActive(true);
  t.slider->SetValue(0);
  t.toggle->SetIsOn(false);
  t.image->SetName("Renamed");  // names are not drawn
  EXPECT_EQ(LookRevision(), before);
}

}  // namespace
