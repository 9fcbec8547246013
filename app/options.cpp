/*
 * Turns the command line into an Options value or one error message. ParseOptions splits each
 * argument into a name and a value that may be missing, then looks the name up in a table of
 * readers; the reader checks the value and writes its field. A reader answers with an error text,
 * where empty means success, and the first error ends the parsing. Flags without a value are
 * handled before the table.
 */
#include "app/options.h"

#include <charconv>
#include <functional>
#include <map>

namespace app {
namespace {

// Reads one option's value into the options; returns an error, empty when fine.
using ValueReader = std::function<std::string(Options&, const std::string&)>;

// Accepts the text only if the number uses all of it: "720" passes, "720px" stops at the p and
// fails, and so do an empty text, a leading space or plus sign, and a number too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The largest side of a screen: beyond any phone, and a frame of it still fits
// in memory (8192 x 8192 pixels take 256 MB).
constexpr int kMaxScreenSide = 8192;

std::string ReadSize(Options& o, const std::string& value) {
  const auto x = value.find('x');
  int w = 0, h = 0;
  // "1440x2560" splits at index 4 into 1440 and 2560. In "1x2x3" the second part is "2x3", which
  // is refused. The options are written only once both sides pass.
  if (x == std::string::npos || !ParseNumber(value.substr(0, x), w) ||
      !ParseNumber(value.substr(x + 1), h) || w <= 0 || h <= 0 || w > kMaxScreenSide ||
      h > kMaxScreenSide) {
    return "--size needs WIDTHxHEIGHT in pixels from 1 to 8192 a side, such as 1440x2560, not '" +
           value + "'";
  }
  o.width = w;
  o.height = h;
  return "";
}

std::string ReadSeed(Options& o, const std::string& value) {
  unsigned long long seed = 0;
  // The unsigned type makes from_chars refuse a minus sign, so "-1" is an error and not a huge
  // seed.
  if (!ParseNumber(value, seed))
    return "--seed needs a whole number 0 or more, not '" + value + "'";
  o.seed = seed;
  return "";
}

std::string ReadRenderer(Options& o, const std::string& value) {
  const std::optional<sdl::RendererChoice> choice = sdl::ParseRendererChoice(value);
  if (!choice) return "--renderer needs auto, software or accelerated, not '" + value + "'";
  o.renderer = *choice;
  return "";
}

// Options that take a value that must not be empty.
ValueReader Text(std::string Options::*field, const char* option) {
  return [field, option](Options& o, const std::string& value) -> std::string {
    if (value.empty()) return std::string(option) + " needs a value";
    o.*field = value;
    return "";
  };
}

const std::map<std::string, ValueReader>& ValueOptions() {
  static const std::map<std::string, ValueReader> readers = {
      {"--data-dir", Text(&Options::dataDir, "--data-dir")},
      {"--script", Text(&Options::scriptPath, "--script")},
      {"--system-language", Text(&Options::systemLanguage, "--system-language")},
      {"--config", Text(&Options::configPath, "--config")},
      {"--services-db", Text(&Options::servicesDb, "--services-db")},
      {"--services-url", Text(&Options::servicesUrl, "--services-url")},
      {"--seed", ReadSeed},
      {"--size", ReadSize},
      {"--renderer", ReadRenderer}};
  return readers;
}

ParsedOptions Fail(std::string error) {
  return {std::nullopt, std::move(error)};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only the first equals sign splits: "--config=a=b" gives the name --config and the value
    // "a=b".
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // A flag given a value, such as "--headless=1", falls through to the table, which does not
    // hold it, and is reported as unknown.
    if ((name == "--headless" || name == "--help" || name == "-h") && !value) {
      (name == "--headless" ? options.headless : options.help) = true;
      continue;
    }
    auto reader = ValueOptions().find(name);
    if (reader == ValueOptions().end()) return Fail("unknown option '" + args[i] + "'");
    if (!value) {
      // An argument starting with two dashes is not taken as a value, so "--script --headless"
      // reports the missing one; such a value can still follow an equals sign.
      if (i + 1 == args.size() || args[i + 1].starts_with("--")) {
        return Fail(name + " needs a value");
      }
      // Moving i on keeps the loop from reading the value as an option.
      value = args[++i];
    }
    if (std::string error = reader->second(options, *value); !error.empty()) return Fail(error);
  }
  // Checked after the loop so that the two options may come in either order.
  if (!options.scriptPath.empty() && !options.headless) return Fail("--script needs --headless");
  return {options, ""};
}

std::string UsageText() {
  return "usage: kovra [--data-dir DIR] [--headless] [--script FILE] [--seed N] [--size WxH]\n"
         "             [--system-language CODE] [--config FILE] [--services-db FILE]\n"
         "             [--services-url URL] [--renderer auto|software|accelerated]\n"
         "  --data-dir DIR          the app's data directory (saves go to DIR/Data)\n"
         "  --headless              no window, no sound; fixed 1/60 s frames; runs the script\n"
         "  --script FILE           headless commands: wait S, tap NAME, back, pause, resume,\n"
         "                          quit, screenshot FILE.png, dump FILE.json, sync\n"
         "  --seed N                seeds the random source\n"
         "  --size WxH              the screen size the game sees (default 1440x2560)\n"
         "  --system-language CODE  overrides the device language (ko, en, ...)\n"
         "  --config FILE           JSON settings (database URL, store page, leaderboards)\n"
         "  --services-db FILE      the game-services database (sign-in, leaderboards, cloud)\n"
         "  --services-url URL      a kovra-server to use instead of that database\n"
         "  --renderer CHOICE       the window's renderer (default auto)\n";
}

}  // namespace app
