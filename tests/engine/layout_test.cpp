#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "engine/font_list.h"
#include "engine/node.h"
#include "engine/text_fit.h"
#include "engine/widgets.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::TextAlign;
using engine::Vec2;

constexpr Vec2 kScreenCentre{500, 1000};  // a 1000 x 2000 screen

struct Tree {
  Node root{"Canvas"};
  Tree() { root.SetSize({1000, 2000}); }
  Node* Add(Node& parent, Vec2 size, Vec2 pos, Vec2 anchor = {}, Vec2 pivot = {}, float scale = 1) {
    Node* n = parent.AddChild(std::make_unique<Node>("n"));
    n->SetSize(size);
    n->SetLocalPosition(pos);
    n->SetAnchor(anchor);
    n->SetPivot(pivot);
    n->SetLocalScale({scale, scale});
    return n;
  }
};

TEST(Layout, APivotedCornerBoxKeepsItsCornerWhenScaled) {
  Tree t;
  // Top-left corner 30 px in from the screen's top-left corner, at any scale.
  for (float scale : {1.0f, 0.45f}) {
    Node* box = t.Add(t.root, {400, 200}, {30, -30}, {-1, 1}, {-1, 1}, scale);
    EXPECT_EQ(box->ScreenRect(kScreenCentre), (Rect{30, 30, 400 * scale, 200 * scale}));
  }
  Node* right = t.Add(t.root, {400, 200}, {-30, -30}, {1, 1}, {1, 1}, 0.5f);
  EXPECT_EQ(right->ScreenRect(kScreenCentre), (Rect{770, 30, 200, 100}));
}

TEST(Layout, AFillingNodeCoversItsParentAndItsChildrenAnchorToTheParentsEdges) {
  Tree t;
  Node* area = t.Add(t.root, {1440, 2560}, {0, 0}, {}, {}, 0.5f);
  area->SetFillsParent(true);
  EXPECT_EQ(area->size(), (Vec2{2000, 4000}));
  EXPECT_EQ(area->ScreenRect(kScreenCentre), (Rect{0, 0, 1000, 2000}));
  // 100 units (50 px) above the bottom edge, whatever the screen's height.
  Node* row = t.Add(*area, {1000, 200}, {0, 100}, {0, -1});
  EXPECT_EQ(row->ScreenRect(kScreenCentre), (Rect{250, 1900, 500, 100}));
}

// A width rule's scale stands where a group's controls and texts keep their minimums and
// gives way where it would shrink them, on a phone 411 px wide (1 dp = 1 px): the group
// holds a button 100 units on its short side (inside a half-scaled child) and a hidden
// text, which counts too, since it may be shown at this scale later.
TEST(Layout, AWidthRulesScaleGivesWayToTheTouchAndReadingMinimums) {
  struct Case {
    float rule;  // 0: the screen data's scale
    float dataScale;
    int font;
    float expected;
  };
  for (const Case& c : {Case{0.8f, 1, 40, 0.8f}, Case{0.3f, 1, 40, 0.48f}, Case{0.3f, 1, 20, 0.6f},
                        Case{0, 0.5f, 40, 0.5f}, Case{0, 0.4f, 40, 0.48f}}) {
    Node group("Group");
    group.SetDataScale({c.dataScale, c.dataScale});
    Node* half = group.AddChild(std::make_unique<Node>("Half"));
    half->SetLocalScale({0.5f, 0.5f});
    half->AddChild(std::make_unique<engine::Button>("Button"))->SetSize({300, 200});
    auto text = std::make_unique<engine::Text>("Label");
    text->fontSize = c.font;
    text->SetActive(false);
    group.AddChild(std::move(text));
    engine::ScaleAllForTouch({&group}, c.rule, 411);
    EXPECT_FLOAT_EQ(group.localScale().x, c.expected) << c.rule << ", font " << c.font;
    EXPECT_FLOAT_EQ(group.localScale().y, c.expected) << c.rule << ", font " << c.font;
  }
}

TEST(Layout, AFaintNodeDrawsItselfAndItsChildrenFaint) {
  engine::Image parent("Button");
  parent.SetOpacity(0.5f);
  auto* icon =
      static_cast<engine::Image*>(parent.AddChild(std::make_unique<engine::Image>("Icon")));
  icon->color = {10, 20, 30, 200};
  engine::DrawList list;
  engine::AppendTree(list, parent);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].color.a, 128);
  EXPECT_EQ(list.commands[1].color, (engine::Color{10, 20, 30, 100}));
}

class TextFit : public ::testing::Test {
 protected:
  std::unique_ptr<engine::TextMeasure> font =
      engine::OpenFontMeasure(engine::FindTextFont(KOVRA_SOURCE_DIR "/assets/fonts.json"));

  static bool Inside(const Rect& ink, Vec2 box) {
    return ink.x >= 0 && ink.y >= 0 && ink.x + ink.w <= box.x && ink.y + ink.h <= box.y;
  }
};

TEST_F(TextFit, TileNumbersShrinkOnlyWhenTheyWouldNotFit) {
  const Vec2 tile{226, 226};
  int last = 1000;
  for (const std::string number : {"9", "10", "99", "100", "999", "1000", "99999"}) {
    const int size = number.size() < 3 ? 200 : 150;
    const engine::TextLayout fitted =
        engine::FitText(*font, number, size, tile, engine::TextAlign::kCentre);
    SCOPED_TRACE(number);
    EXPECT_TRUE(Inside(fitted.ink, tile));
    EXPECT_LE(fitted.ink.w, tile.x * (1 - 2 * engine::kTextMargin));
    EXPECT_LE(fitted.fontSize, size);
    if (number == "9") {
      EXPECT_EQ(fitted.fontSize, 200);  // one digit keeps its size
    }
    if (number.size() >= 4) {
      EXPECT_LT(fitted.fontSize, last);  // longer is smaller
    }
    last = fitted.fontSize;
  }
}

TEST_F(TextFit, ALongSentenceBreaksAtSpacesAndANumberNever) {
  const Vec2 box{600, 200};
  const engine::TextLayout sentence = engine::FitText(
      *font, "Click cell. Same number of cells are removed.", 46, box, engine::TextAlign::kLeft);
  EXPECT_NE(sentence.text.find('\n'), std::string::npos);
  EXPECT_EQ(sentence.fontSize, 46);
  EXPECT_TRUE(Inside(sentence.ink, box));
  const engine::TextLayout number =
      engine::FitText(*font, "1,234,567,890", 80, {300, 100}, engine::TextAlign::kRight);
  EXPECT_EQ(number.text, "1,234,567,890");
  EXPECT_LT(number.fontSize, 80);
  EXPECT_TRUE(Inside(number.ink, {300, 100}));
}

// The sizes `FitText` gives `text` asked for at 1 to `largest` pixels. Where
// fitting is monotone in size, each is the size asked for up to the largest that
// fits, and that largest one above it.
std::vector<int> FittedSizes(const engine::TextMeasure& measure, const std::string& text,
                             int largest, Vec2 box, TextAlign align) {
  std::vector<int> sizes;
  for (int size = 1; size <= largest; ++size) {
    sizes.push_back(engine::FitText(measure, text, size, box, align).fontSize);
  }
  return sizes;
}

std::vector<int> MonotoneSizes(int largest, int fitting) {
  std::vector<int> sizes;
  for (int size = 1; size <= largest; ++size) sizes.push_back(std::min(size, fitting));
  return sizes;
}

// Glyphs half an em wide, their ink inside their advance except where a font's
// hinting pushes it out: a digit at a size divisible by 3 inks a pixel past its
// advance, a 'j' at an odd size a pixel before its pen.
class OverhangingFace : public engine::TextMeasure {
 public:
  engine::LineExtent Line(std::string_view text, int pixelSize) const override {
    const float size = static_cast<float>(pixelSize), glyph = size / 2;
    engine::LineExtent line;
    for (const char c : text) {
      if (c != ' ') {
        const float pen = line.advance;
        const bool digitOver = c >= '0' && c <= '9' && pixelSize % 3 == 0;
        const float left = c == 'j' && pixelSize % 2 == 1 ? pen - 1 : pen + 0.1f * glyph;
        const float right = digitOver ? pen + glyph + 1 : pen + 0.9f * glyph;
        line.inkLeft = line.hasInk ? std::min(line.inkLeft, left) : left;
        line.inkRight = line.hasInk ? std::max(line.inkRight, right) : right;
        line.inkTop = 0.7f * size;
        line.hasInk = true;
      }
      line.advance += glyph;
    }
    return line;
  }
  float Ascent(int pixelSize) const override { return 0.8f * static_cast<float>(pixelSize); }
  float LineSkip(int pixelSize) const override { return 1.2f * static_cast<float>(pixelSize); }
  float LineHeight(int pixelSize) const override { return static_cast<float>(pixelSize); }
};

// Ink that passes the pen on the aligned side is drawn inside the box, not past
// its edge, so such a size fits like its neighbours: at every size asked for, an
// aligned text gets the largest size that fits, the one a centred text gets.
TEST(TextFitOverhang, AlignedTextsGetTheLargestSizeThatFits) {
  const OverhangingFace face;
  struct Case {
    std::string text;
    Vec2 box;
  };
  const std::vector<Case> cases = {
      {"9,999,999,994", {330, 68}},  // a leaderboard value
      {"12,345", {190, 60}},         // a gem count
      {"jam jar", {200, 40}},
      {"join 99 jobs 39", {150, 120}},  // broken into lines
  };
  constexpr int kLargest = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<int> centred = FittedSizes(face, c.text, kLargest, c.box, TextAlign::kCentre);
    EXPECT_EQ(centred, MonotoneSizes(kLargest, centred.back()));
    for (const TextAlign align : {TextAlign::kLeft, TextAlign::kRight}) {
      SCOPED_TRACE(align == TextAlign::kLeft ? "left" : "right");
      EXPECT_EQ(FittedSizes(face, c.text, kLargest, c.box, align), centred);
    }
  }
}

TEST_F(TextFit, ARightAlignedFigureIsAsLargeAsACentredOne) {
  // At 4, 7, 9 and 14 pixels the last digit's ink passes its advance.
  for (const std::string figure : {"9,999,999,994", "1,234,567,890", "47"}) {
    SCOPED_TRACE(figure);
    const Vec2 box{190, 39};
    const std::vector<int> centred = FittedSizes(*font, figure, 48, box, TextAlign::kCentre);
    EXPECT_EQ(centred, MonotoneSizes(48, centred.back()));
    EXPECT_EQ(FittedSizes(*font, figure, 48, box, TextAlign::kRight), centred);
    const engine::TextLayout right = engine::FitText(*font, figure, 48, box, TextAlign::kRight);
    EXPECT_TRUE(Inside(right.ink, box));
  }
}

TEST_F(TextFit, KoreanTextsAreMeasuredByTheirOwnGlyphs) {
  const engine::LineExtent hangul = font->Line("남은횟수", 60);
  const engine::LineExtent latin = font->Line("abcd", 60);
  EXPECT_TRUE(hangul.hasInk);
  EXPECT_GT(hangul.advance, latin.advance);
}

}  // namespace
