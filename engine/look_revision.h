// One count of the changes to what the screens show, so that a frame in which
// nothing changed can skip building, laying out and presenting its picture.
//
// Every change to a node that its drawing reads (its box, its shown state, its
// opacity, its children, a widget's colour, picture or text) moves the count on;
// a node made or ended moves it too. A value set to what it already was does
// not, so code that writes the same text every frame keeps the window still.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <utility>

namespace engine {

namespace detail {
inline std::atomic<std::uint64_t> lookRevision{0};
}

// The current count; equal counts mean nothing drawn changed in between.
inline std::uint64_t LookRevision() {
  return detail::lookRevision.load(std::memory_order_relaxed);
}

inline void MarkLookChanged() {
  detail::lookRevision.fetch_add(1, std::memory_order_relaxed);
}

// A drawn field of a widget: read like the value, and every assignment that
// changes the value moves the look revision on.
template <class T>
class Watched {
 public:
  Watched() = default;
  Watched(T value) : value_(std::move(value)) {}  // NOLINT: reads as the plain field
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched&) = delete;

  Watched& operator=(T value) {
    if (!(value == value_)) {
      value_ = std::move(value);
      MarkLookChanged();
    }
    return *this;
  }

  // The value to rewrite in place, without a copy; counts as a change.
  T& Edit() {
    MarkLookChanged();
    return value_;
  }

  operator const T&() const { return value_; }  // NOLINT: reads as the plain field
  const T& get() const { return value_; }

  // The container calls texts use most.
  bool empty() const requires requires(const T& v) { v.empty(); }
  { return value_.empty(); }
  void clear() requires requires(T& v) { v.clear(); }
  {
    if (value_.empty()) return;
    value_.clear();
    MarkLookChanged();
  }

  friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const Watched& w) requires
      requires(std::ostream& o, const T& v) {
    o << v;
  }
  { return out << w.value_; }

 private:
  T value_{};
};

}  // namespace engine
