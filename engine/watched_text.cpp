#include "engine/watched_text.h"

#include "engine/number_chars.h"

namespace engine {
namespace {

// Replaces `text` with `prefix` followed by `chars`, in its own storage; neither
// may lie in `text`.
void Overwrite(std::string& text, std::string_view prefix, std::string_view chars) {
  text.resize(prefix.size() + chars.size());
  chars.copy(text.data() + prefix.copy(text.data(), prefix.size()), chars.size());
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

std::string& WatchedText::Edit() {
  get();
  form_ = Form::kChars;
  Changed();
  return chars_;
}

void WatchedText::ShowNumber(Form form, double value, std::string_view prefix) {
  if (!HasPrefix(prefix)) prefix_.assign(prefix);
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
