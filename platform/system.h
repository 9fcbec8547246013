// Services of the device: data directory, language, random source, console,
// browser and the app's own version.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The app's private persistent data directory (no trailing slash); the default
// one until set, empty when the environment names none.
std::string PersistentDataPath();

// Sets the data directory (from --data-dir, or a test's temporary directory).
void SetPersistentDataPath(const std::string& path);

// The user's data home: $XDG_DATA_HOME, else $HOME/.local/share; a relative
// value is ignored, and the empty text means neither is usable.
std::string XdgDataHome();

// The default data directory: $XDG_DATA_HOME/kovra, else $HOME/.local/share/kovra.
// A relative value is ignored, as the base-directory rules say; throws
// std::runtime_error when neither is usable.
std::string DefaultPersistentDataPath();

// The language of a locale or language name as a lower-case ISO 639 code:
// "ko", "KO", "ko-KR" and "ko_KR.UTF-8" all give "ko"; "C", "POSIX" and an
// empty name give "en".
std::string LanguageCode(std::string_view name);

// The device's language as LanguageCode gives it: the first entry of LANGUAGE,
// unless the locale (LC_ALL, else LC_MESSAGES, else LANG) is unset or "C", which
// gives "en"; else the locale's language.
std::string SystemLanguage();

// Overrides the device language (--system-language); empty restores the locale.
void SetSystemLanguage(const std::string& code);

// The one shared random source, seeded from the device before main runs. A
// plain object rather than a function's static: every tile a turn draws reads
// it, and a guard and a call per draw would cost more than the draw itself.
extern std::mt19937_64 randomSource;

// A uniformly drawn whole number from `min` to `max`, both inclusive, from the
// one shared random source.
inline int RandomRange(int min, int max) {
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(randomSource);
}

// Seeds the shared random source (--seed, tests).
void SeedRandom(unsigned long long seed);

// Writes one line to the debug console (stderr).
void ConsoleWrite(const std::string& line);

// Sends console lines to `sink` instead (tests); an empty function restores stderr.
void SetConsoleSink(std::function<void(const std::string&)> sink);

// Opens `url` in the user's browser. The URL is passed as one argument to the
// opener, never through a shell. Returns false when no opener could be started.
bool OpenUrl(const std::string& url);

// Sends the URLs to open to `opener` instead (tests); an empty function restores
// the browser.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

// The app's version text, set by the build ("1.0.3").
std::string AppVersion();

// Overrides the app's version text (tests); empty restores the build's.
void SetAppVersion(const std::string& version);

}  // namespace platform
