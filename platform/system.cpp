/*
 * Answers questions about the device from the environment and the build, and lets each answer be
 * overridden. The overrides sit in function-local statics that start empty, and empty means "not
 * set", so storing an empty value brings the default back. The random source is instead a plain
 * global, shared by everything that draws from it.
 */
#include "platform/system.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <stdexcept>

extern char** environ;

#ifndef KOVRA_VERSION
#define KOVRA_VERSION "0.0.0"
#endif

namespace platform {
namespace {

std::string& DataPath() {
  static std::string path;
  return path;
}

std::string& LanguageOverride() {
  static std::string code;
  return code;
}

std::function<void(const std::string&)>& ConsoleSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

std::function<bool(const std::string&)>& UrlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

std::string& VersionOverride() {
  static std::string version;
  return version;
}

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string PersistentDataPath() {
  // A default that is found goes into the same slot as a path set by hand, so later changes to the
  // environment no longer count. After a failure the slot stays empty and the next call tries
  // again.
  if (DataPath().empty()) {
    try {
      DataPath() = DefaultPersistentDataPath();
    } catch (const std::runtime_error&) {
      // Stays empty: the environment names no data folder.
    }
  }
  return DataPath();
}

void SetPersistentDataPath(const std::string& path) {
  DataPath() = path;
}

std::string XdgDataHome() {
  if (const std::string base = Getenv("XDG_DATA_HOME"); base.starts_with('/')) return base;
  if (const std::string home = Getenv("HOME"); home.starts_with('/')) return home + "/.local/share";
  return "";
}

std::string DefaultPersistentDataPath() {
  if (const std::string base = XdgDataHome(); !base.empty()) return base + "/kovra";
  throw std::runtime_error(
      "no data folder: HOME is not set to an absolute path and XDG_DATA_HOME is not one "
      "either; give the folder with --data-dir");
}

std::string LanguageCode(std::string_view name) {
  // A name without a separator gives npos, which keeps it whole. Cutting comes before the
  // comparison below, so "C.UTF-8" is reduced to "c" and gives "en".
  std::string code(name.substr(0, name.find_first_of("_-.@")));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code.empty() || code == "c" || code == "posix" ? "en" : code;
}

std::string SystemLanguage() {
  if (!LanguageOverride().empty()) return LanguageCode(LanguageOverride());
  std::string locale;
  // The first variable with text wins; one set to an empty text is passed over like an unset one.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Getenv(name);
    if (!locale.empty()) break;
  }
  // LANGUAGE lists languages by preference, but a "C" locale switches it off.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
  const std::string languages = Getenv("LANGUAGE");
  // Skips leading colons: in ":ko:en" the entry starts at 1 and the next colon is at 3, so two
  // characters give "ko". For a last entry find gives npos, and substr cuts the oversized length
  // at the end of the text.
  const std::size_t first = languages.find_first_not_of(':');
  if (first != std::string::npos)
    return LanguageCode(languages.substr(first, languages.find(':', first) - first));
  return LanguageCode(locale);
}

void SetSystemLanguage(const std::string& code) {
  LanguageOverride() = code;
}

// Seeded while static objects are initialised, so an initialiser in another source file cannot
// count on it being ready.
std::mt19937_64 randomSource{std::random_device{}()};

void SeedRandom(unsigned long long seed) {
  randomSource.seed(seed);
}

void ConsoleWrite(const std::string& line) {
  if (ConsoleSink()) {
    ConsoleSink()(line);
  } else {
    std::cerr << line << '\n';
  }
}

void SetConsoleSink(std::function<void(const std::string&)> sink) {
  ConsoleSink() = std::move(sink);
}

bool OpenUrl(const std::string& url) {
  if (UrlOpener()) return UrlOpener()(url);
#ifdef KOVRA_URL_OPENER_PROGRAM
  char opener[] = KOVRA_URL_OPENER_PROGRAM;
  // The argument list takes pointers to writable characters, hence the local copies; the null
  // pointer ends the list.
  std::string argument = url;
  char* argv[] = {opener, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the URL to the browser and exits; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit status means something only after a normal exit, so an opener ended by a signal
  // counts as a failure, as does a non-zero status.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
  return false;  // a build without an opener program: only an installed opener opens
#endif
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
  UrlOpener() = std::move(opener);
}

std::string AppVersion() {
  return VersionOverride().empty() ? KOVRA_VERSION : VersionOverride();
}

void SetAppVersion(const std::string& version) {
  VersionOverride() = version;
}

}  // namespace platform
