// Small helpers the screens' components share over the objects they found in
// their screen: every one accepts an object the screen does not have (none) and
// then does nothing to it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/node.h"

namespace engine {

// Shows `value` on `text`.
inline void Write(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}

// Shows or hides every one of `nodes`.
void ShowAll(std::initializer_list<Node*> nodes, bool shown);

// Scales every one of `nodes` by `scale` both ways; a scale of 0 gives each its
// screen data's own scale, so a layout made again for another width starts afresh.
void ScaleAll(std::initializer_list<Node*> nodes, float scale);

// Pixels per density-independent pixel (dp) on a screen `screenWidth` pixels wide: a phone
// is 411 dp across, the 1600-pixel tablet 800.
inline float DpPixels(float screenWidth) {
  return screenWidth >= 1600 ? screenWidth / 800 : screenWidth / 411;
}

// A control a thumb taps is at least this many dp on its short side, and this many dp
// apart from its neighbours; a text is drawn at this many sp (1 sp = 1 dp) or more.
inline constexpr float kTouchDp = 48;
inline constexpr float kTouchGapDp = 8;
inline constexpr float kTextSp = 12;

// The least scale of `group` at which every control under it (shown or not) is still
// kTouchDp on its short side and every text kTextSp, on a screen `screenWidth` pixels
// wide; 0 when it holds none.
float TouchScale(const Node& group, float screenWidth);

// ScaleAll, except that a node the scale would make smaller than its TouchScale on a
// screen `screenWidth` pixels wide takes that scale: the touch and reading minimums
// hold over a width rule's scales.
void ScaleAllForTouch(std::initializer_list<Node*> nodes, float scale, float screenWidth);

// The row of a layout table that holds from a screen width on: the first of
// `steps` (ordered by falling `fromWidth`) whose `fromWidth` the width reaches,
// and the last row below them all.
template <class Step, std::size_t N>
const Step& StepForWidth(const Step (&steps)[N], float width) {
  for (const Step& step : steps) {
    if (width >= step.fromWidth) return step;
  }
  return steps[N - 1];
}

}  // namespace engine
