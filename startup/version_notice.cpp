/*
 * Compares two dotted version texts part by part and picks the notice kind, keeping no state. From
 * local 1.4.9, remote 2.0.0 gives kind 2, 1.5.0 gives kind 1, and 1.4.10 gives kind 0 with a
 * trace, since parts compare as numbers and 10 is above 9.
 */
#include "startup/version_notice.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  // Blank text must leave here, as substr throws for a start of npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> SplitAtDots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto dot = text.find('.');
    // Without a dot the count is npos, which takes the rest. "1..3" yields an empty middle part,
    // and empty text yields one empty part.
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

// Both numbers of part `index`, or nothing when either is not a whole number.
std::optional<std::pair<int, int>> Parts(const std::vector<std::string_view>& local,
                                         const std::vector<std::string_view>& remote,
                                         std::size_t index) {
  const auto l = ParseWholeNumber(local[index]);
  const auto r = ParseWholeNumber(remote[index]);
  if (!l || !r) return std::nullopt;
  return std::pair{*l, *r};
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would accept a minus itself, so a second sign as in "--5" is refused here.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  long long magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The wide type lets -2147483648 pass, whose magnitude does not fit an int.
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

VersionNotice DecideVersionNotice(const std::string& local, const std::string& remote) {
  // Only the local text is trimmed; a remote "1.2.3" with a line break goes on to the comparison
  // by parts.
  if (Trim(local) == remote) return {};
  const auto localParts = SplitAtDots(local);
  const auto remoteParts = SplitAtDots(remote);
  if (localParts.size() < 3 || remoteParts.size() < 3) return {};
  const auto major = Parts(localParts, remoteParts, 0);
  if (!major) return {};
  if (major->second > major->first) return {2, ""};
  // With a smaller remote major the minor parts are not read, so local 2.0.0 against 1.9.0 brings
  // no notice.
  if (major->first == major->second) {
    const auto minor = Parts(localParts, remoteParts, 1);
    if (!minor) return {};
    if (minor->second > minor->first) return {1, ""};
  }
  const auto patch = Parts(localParts, remoteParts, 2);
  if (!patch) return {};
  return {0, patch->first < patch->second ? "VersionCheckRecv New Version Ignore Update"
                                          : "VersionCheckRecv No New Version"};
}
