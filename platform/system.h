// Services of the device: data directory, language, random source, console,
// browser and the app's own version.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The app's private persistent data directory (no trailing slash).
std::string PersistentDataPath();

// Sets the data directory (from --data-dir, or a test's temporary directory).
void SetPersistentDataPath(const std::string& path);

// The default data directory: $XDG_DATA_HOME/kovra, else $HOME/.local/share/kovra.
std::string DefaultPersistentDataPath();

// The device's language as a lower-case ISO 639 code ("ko", "en"), read from
// LC_ALL, LC_MESSAGES or LANG; "en" when none is set.
std::string SystemLanguage();

// Overrides the device language (--system-language); empty restores the locale.
void SetSystemLanguage(const std::string& code);

// A uniformly drawn whole number from `min` to `max`, both inclusive, from the
// one shared random source.
int RandomRange(int min, int max);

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
