// Number texts shown to the player.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Text;
}

// `value` in the format "#,##0": rounded to a whole number, halves away from zero,
// with "," between groups of three digits (1234567.4 gives "1,234,567").
std::string FormatNumber(double value);

// Shows `value` in the "#,##0" format on `text` (none: nothing). The text keeps
// the number and writes its characters when it is drawn, so refreshing every
// figure after each step of a turn costs a comparison for each unchanged one.
void ShowNumber(engine::Text* text, double value);
// Shows `prefix` followed by `count` in decimal digits on `text` (none: nothing).
void ShowCount(engine::Text* text, int count, std::string_view prefix = {});
