#include "engine/watched_text.h"

#include "engine/geometry.h"
#include "engine/number_chars.h"

namespace engine {
namespace {

// Numbers compare by their bits: a NaN shown again is no change.
bool SameNumber(double a, double b) {
  return WordOf<std::uint64_t>(a) == WordOf<std::uint64_t>(b);
}

// Replaces `text` with `prefix` followed by `chars`, in place when the length
// stays; neither may lie in `text`.
void Overwrite(std::string& text, std::string_view prefix, std::string_view chars) {
  if (text.size() == prefix.size() + chars.size()) {
    chars.copy(text.data() + prefix.copy(text.data(), prefix.size()), chars.size());
  } else {
    text.assign(prefix).append(chars);
  }
}

}  // namespace

WatchedText& WatchedText::operator=(std::string_view chars) {
  if (get() == chars) return *this;
  // Assigned, not overwritten: `chars` may be a part of the text itself.
  chars_.assign(chars);
  form_ = Form::kChars;
  Changed();
  return *this;
}

void WatchedText::ShowDecimal(int value, std::string_view prefix) {
  if (form_ == Form::kDecimal && SameNumber(number_, value) && prefix_ == prefix) return;
  if (prefix_ != prefix) prefix_.assign(prefix);
  ShowNumber(Form::kDecimal, value);
}

void WatchedText::ShowWholeNumber(double value) {
  if (form_ == Form::kWholeNumber && SameNumber(number_, value)) return;
  prefix_.clear();
  ShowNumber(Form::kWholeNumber, value);
}

void WatchedText::clear() {
  if (empty()) return;
  chars_.clear();
  stale_ = false;
  form_ = Form::kChars;
  Changed();
}

std::string& WatchedText::Edit() {
  get();
  form_ = Form::kChars;
  Changed();
  return chars_;
}

void WatchedText::ShowNumber(Form form, double value) {
  form_ = form;
  number_ = value;
  stale_ = true;
  Changed();
}

void WatchedText::WriteNumber() const {
  char buffer[kMostNumberChars];
  char* const end = buffer + sizeof buffer;
  const char* start = form_ == Form::kDecimal ? DecimalBefore(end, static_cast<int>(number_))
                                              : WholeNumberBefore(end, number_);
  Overwrite(chars_, prefix_, {start, static_cast<std::size_t>(end - start)});
  stale_ = false;
}

}  // namespace engine
