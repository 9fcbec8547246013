/*
 * Builds the digits backwards from the end of a stack buffer, and passes on-screen figures to the
 * text object, skipping a null one.
 */
#include "state/number_format.h"

#include "engine/node.h"
#include "engine/number_chars.h"

std::string FormatNumber(double value) {
  char chars[engine::kMostNumberChars];
  char* const end = chars + sizeof chars;
  return {engine::WholeNumberBefore(end, value), end};
}

void ShowNumber(engine::Text* text, double value) {
  if (text) text->text.ShowWholeNumber(value);
}

void ShowCount(engine::Text* text, int count, std::string_view prefix) {
  if (text) text->text.ShowDecimal(count, prefix);
}
