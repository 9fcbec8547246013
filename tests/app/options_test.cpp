/*
 * Checks how the program turns its command line and its JSON config file into settings.
 * ParseOptions reports a mistake as text beside an empty `options`, so the tests look at both;
 * LoadConfigFile throws instead, and on success writes into the process-wide platform settings.
 * Those settings outlive a test, so the one that fills them clears them before and after.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config_file.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

namespace {

using app::Options;
using app::ParseOptions;

TEST(Options, DefaultsWhenNothingIsGiven) {
  const app::ParsedOptions parsed = ParseOptions({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const Options& o = *parsed.options;
  EXPECT_EQ(o.dataDir, "");
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.seed);
  EXPECT_EQ(o.width, 1440);
  EXPECT_EQ(o.height, 2560);
  EXPECT_EQ(o.renderer, sdl::RendererChoice::kAuto);
}

// The same expectations run on two spellings, value as the next word and value after `=`;
// --headless takes no value and looks the same in both. The seed is 2^64 - 1, the largest unsigned
// 64-bit number, which a signed or narrower parse would lose.
TEST(Options, ReadsEveryOptionInBothForms) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--data-dir", "saves", "--headless", "--script", "run.txt", "--seed",
            "18446744073709551615", "--size", "720x1280", "--system-language", "ko", "--config",
            "kovra.json", "--services-db", "cloud.db", "--services-url", "http://127.0.0.1:8080",
            "--renderer", "software"},
           {"--data-dir=saves", "--headless", "--script=run.txt", "--seed=18446744073709551615",
            "--size=720x1280", "--system-language=ko", "--config=kovra.json",
            "--services-db=cloud.db", "--services-url=http://127.0.0.1:8080",
            "--renderer=software"}}) {
    const app::ParsedOptions parsed = ParseOptions(args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "run.txt");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.systemLanguage, "ko");
    EXPECT_EQ(o.configPath, "kovra.json");
    EXPECT_EQ(o.servicesDb, "cloud.db");
    EXPECT_EQ(o.servicesUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(o.renderer, sdl::RendererChoice::kSoftware);
  }
}

TEST(Options, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Pairs of arguments and a part of the expected message. 46341 is the smallest side whose
  // square, 2147488281, no longer fits a signed 32-bit int, so a limit on the area alone could
  // overflow. An option name following --data-dir is not swallowed as its value, and a flag given
  // a value is reported whole as unknown.
  const std::vector<Case> cases = {
      {{"--size", "720"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "0x1280"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "720x1280x3"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "-720x1280"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "46341x46341"}, "from 1 to 8192 a side"},
      {{"--size", "8193x100"}, "from 1 to 8192 a side"},
      {{"--size", "100x8193"}, "from 1 to 8192 a side"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "12abc"}, "--seed needs a whole number"},
      {{"--seed"}, "--seed needs a value"},
      {{"--data-dir", "--headless"}, "--data-dir needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--renderer", "gpu"}, "--renderer needs auto, software or accelerated"},
      {{"--headless=yes"}, "unknown option '--headless=yes'"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"saves"}, "unknown option 'saves'"},
      {{"--script", "run.txt"}, "--script needs --headless"},
  };
  for (const Case& c : cases) {
    const app::ParsedOptions parsed = ParseOptions(c.args);
    EXPECT_FALSE(parsed.options) << c.args[0];
    // Only a part of the message is compared, so wording around it may change freely.
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
  }
}

TEST(ConfigFile, PutsEveryEntryIntoTheSettings) {
  TempDir dir;
  platform::ClearSettings();
  app::LoadConfigFile(dir.Write("kovra.json", R"({
    "remoteDatabaseUrl": "https://example.test/db",
    "leaderboard_top_score": "CgkIlead01",
    "retries": 3
  })"));
  EXPECT_EQ(platform::Setting("remoteDatabaseUrl"), "https://example.test/db");
  EXPECT_EQ(platform::Setting("leaderboard_top_score"), "CgkIlead01");
  // The number 3 in the file comes back as the text "3": settings are read as strings whatever
  // their JSON type.
  EXPECT_EQ(platform::Setting("retries"), "3");
  // A key the file does not hold gives no value, which callers can tell apart from an empty one.
  EXPECT_EQ(platform::Setting("storeUrl"), std::nullopt);
  platform::ClearSettings();
}

TEST(ConfigFile, AFileThatIsNotAJsonObjectIsAnErrorNamingIt) {
  TempDir dir;
  // A number past a double's range fails the parser in its own way.
  for (const std::string text : {"{ \"url\": ", "[\"url\"]", "{\"n\": 1e400}"}) {
    const std::string path = dir.Write("bad.json", text);
    try {
      app::LoadConfigFile(path);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from
      // it, so one that got out unconverted would fail the test, as would a message without the
      // path.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
