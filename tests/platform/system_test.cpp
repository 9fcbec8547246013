/*
 * Checks how locale names, environment variables and an explicit override become a language code,
 * and how the environment decides the data directory. Tests change variables through a guard
 * object that records the old values and restores them when it goes out of scope. The override is
 * process-wide and outside that guard, so the language tests clear it with an empty string before
 * they expect the environment to count. Environment variables are process-wide too, so these tests
 * must not run at the same time in one process.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace {

// Sets or clears environment variables for one test and puts them back after it.
class Environment {
 public:
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the first change of a name saves its value; a later one would save the test's own
    // setting. The text is copied because setenv may invalidate the pointer from getenv.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  // nullopt marks a variable that was not set, which is restored differently from one set to an
  // empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LanguageCode, EverySpellingOfALocaleGivesItsLanguage) {
  // The language is what stands before "-", "_", "." or "@", in lower case. "C", "POSIX" and an
  // empty name fall back to "en".
  const std::pair<const char*, const char*> cases[] = {
      {"ko", "ko"},    {"KO", "ko"}, {"ko-KR", "ko"}, {"ko_KR.UTF-8", "ko"}, {"ko_KR@euro", "ko"},
      {"en_US", "en"}, {"C", "en"},  {"POSIX", "en"}, {"C.UTF-8", "en"},     {"", "en"},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(platform::LanguageCode(name), code) << name;
}

TEST(SystemLanguage, LanguageComesBeforeTheLocaleUnlessTheLocaleIsC) {
  // nullptr leaves a variable unset. The rows also fix the order of the locale variables: LC_ALL,
  // then LC_MESSAGES, then LANG.
  struct Case {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ko_KR.UTF-8", "ko"},
      {nullptr, nullptr, "ko_KR", "en_US.UTF-8", "ko"},
      {nullptr, "en_GB", "ko_KR", "ko_KR", "en"},
      {"ko:en", nullptr, nullptr, "en_US.UTF-8", "ko"},
      {":KO_kr:en", nullptr, nullptr, "de_DE", "ko"},
      {"en", nullptr, nullptr, "ko_KR.UTF-8", "en"},
      {"ko", nullptr, nullptr, "C", "en"},      // a C locale switches LANGUAGE off
      {"ko", nullptr, nullptr, nullptr, "en"},  // so does no locale at all
      {"", nullptr, nullptr, "ko_KR.UTF-8", "ko"},
  };
  platform::SetSystemLanguage("");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "LANGUAGE " << (c.language ? c.language : "(unset)")
                                    << ", LANG " << (c.lang ? c.lang : "(unset)"));
    // A new guard for each row, so nothing set for one row reaches the next.
    Environment env;
    env.Set("LANGUAGE", c.language);
    env.Set("LC_ALL", c.lc_all);
    env.Set("LC_MESSAGES", c.lc_messages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(platform::SystemLanguage(), c.expected);
  }
}

TEST(SystemLanguage, TheOverrideIsReadLikeTheEnvironment) {
  Environment env;
  env.Set("LANG", "en_US.UTF-8");
  env.Set("LANGUAGE", nullptr);
  for (const char* code : {"ko", "KO", "ko-KR", "ko_KR.UTF-8"}) {
    platform::SetSystemLanguage(code);
    EXPECT_EQ(platform::SystemLanguage(), "ko") << code;
  }
  platform::SetSystemLanguage("");
  EXPECT_EQ(platform::SystemLanguage(), "en");
}

TEST(DefaultPersistentDataPath, RelativeValuesAreIgnoredAndNoneUsableIsAnError) {
  TempDir tmp;
  const std::string xdg = tmp / "xdg";
  const std::string home = tmp / "home";
  Environment env;
  env.Set("XDG_DATA_HOME", xdg.c_str());
  env.Set("HOME", home.c_str());
  EXPECT_EQ(platform::DefaultPersistentDataPath(), xdg + "/kovra");
  // A relative path is passed over as if unset, and the result falls back to .local/share under
  // HOME.
  env.Set("XDG_DATA_HOME", "relative/xdg");
  EXPECT_EQ(platform::DefaultPersistentDataPath(), home + "/.local/share/kovra");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(platform::DefaultPersistentDataPath(), home + "/.local/share/kovra");
  env.Set("HOME", nullptr);
  EXPECT_THROW(platform::DefaultPersistentDataPath(), std::runtime_error);
  // HOME must be absolute as well, so with both values relative there is nothing left to fall back
  // on.
  env.Set("HOME", "relative/home");
  env.Set("XDG_DATA_HOME", "relative/xdg");
  EXPECT_THROW(platform::DefaultPersistentDataPath(), std::runtime_error);
}

}  // namespace
