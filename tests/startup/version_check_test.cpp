// The version check against a database served on loopback: every way the
// published version can compare, the popup and its buttons, late answers, and
// servers and networks that fail.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "startup/cls_logo.h"
#include "startup_fixture.h"
#include "support/layout_boxes.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/touch_minimums.h"

namespace {

using namespace std::chrono_literals;

// A database whose KovraVersion answer the test sets, and may hold back.
class VersionCheckTest : public StartupTest {
 protected:
  // The handler runs on a server thread while the test goes on in its own, which is why `body` and
  // `holding` are set under the mutex.
  void SetUp() override {
    loopback.server().Get("/KovraVersion.json",
                          [this](const httplib::Request&, httplib::Response& res) {
                            std::unique_lock lock(mutex);
                            // The condition lets the handler straight through when nothing is held
                            // and sends it back to sleep on a spurious wake-up.
                            released.wait(lock, [this] { return !holding; });
                            // Unlocked before the sleep, or Publish, Hold and Release would block
                            // for the whole delay.
                            lock.unlock();
                            std::this_thread::sleep_for(delay);
                            res.set_content(body, "application/json");
                          });
    UseDatabase(loopback.Start());
  }
  // A test may end with its answer still held; without this the handler would wait on `released`
  // for good.
  void TearDown() override { Release(); }

  static void UseDatabase(const std::string& url) {
    platform::SetSetting(ClsLogo::kDatabaseUrlSetting, url);
  }
  // Takes the raw JSON body, so a version string carries its own quotes. The handler reads it
  // after the hold and the delay, not when the request comes in.
  void Publish(const std::string& json) {
    std::lock_guard lock(mutex);
    body = json;
  }
  void Hold() {
    std::lock_guard lock(mutex);
    holding = true;
  }
  void Release() {
    {
      // The inner scope ends the lock before the notification, so a woken handler can take the
      // mutex at once.
      std::lock_guard lock(mutex);
      holding = false;
    }
    released.notify_all();
  }
  // Boots with the answer in hand before the first frame after the start.
  void BootAndAnswer(const std::string& language = "en") {
    Boot(language);
    game->Sync();
  }

  LoopbackServer loopback;
  std::mutex mutex;
  std::condition_variable released;
  std::string body;
  bool holding = false;
  // How long the server takes over its answer, in wall-clock time.
  std::chrono::milliseconds delay{0};
};

const char* kIgnore = "VersionCheckRecv New Version Ignore Update";
const char* kNoNew = "VersionCheckRecv No New Version";

// `kind` is 1 when the minor number is higher, 2 when the major one is, and 0 for no popup. From
// 1.2.3, 1.3.0 gives 1, 2.0.0 gives 2, and 1.2.4 gives 0 with a trace because just the last number
// grew. Text that does not parse or has fewer than three parts gives 0 without a trace, as does
// 99999999999, which does not fit a 32-bit integer. Spaces and a plus sign around a number are
// accepted.
TEST_F(VersionCheckTest, ThePublishedVersionDecidesTheNotice) {
  struct Case {
    const char* local;
    const char* published;  // the JSON body
    int kind;
    const char* trace;  // or null for none
  };
  const Case cases[] = {
      {"1.2.3", "\"1.2.3\"", 0, nullptr},
      {" 1.2.3\n", "\"1.2.3\"", 0, nullptr},  // equal after trimming the app's own
      {"1.2.3", "\"1.2.4\"", 0, kIgnore},
      {"1.2.3", "\"1.3.0\"", 1, nullptr},
      {"1.2.3", "\"2.0.0\"", 2, nullptr},
      {"2.0.0", "\"1.5.0\"", 0, kNoNew},
      {"1.2.3", "\"1.2.3.7\"", 0, kNoNew},
      {"1.2.3", "\"1.3\"", 0, nullptr},
      {"1.2.3", "\"1.x.0\"", 0, nullptr},
      {"1.2.3", "\"x.3.0\"", 0, nullptr},
      {"1.2.3", "\"1.2.x\"", 0, nullptr},
      {"1.2.3", "\"+2.0.0\"", 2, nullptr},
      {"1.2.3", "\" 1. +3 .0\"", 1, nullptr},
      {"1.2.3", "\"-1.3.0\"", 0, kNoNew},
      {"1.2.3", "\"99999999999.0.0\"", 0, nullptr},
      {"1.2.3", "1.3", 0, nullptr},  // a number value: its text has two parts
      {"1.2.3", "2", 0, nullptr},
  };
  for (const Case& c : cases) {
    platform::SetAppVersion(c.local);
    Publish(c.published);
    // The statics outlive a game, so the last case's result and lifted hold are put back first; a
    // leftover kind could otherwise pass for this case's answer.
    ClsData::VerFlag = true;
    ClsData::VerKind = 0;
    console.clear();
    BootAndAnswer();
    const std::string where = std::string(c.local) + " vs " + c.published;
    EXPECT_EQ(ClsData::VerKind, c.kind) << where;
    EXPECT_EQ(Shown("PanVersion"), c.kind != 0) << where;
    // The empty string keeps the search from comparing with a null pointer; without an expected
    // trace the console has to be empty instead.
    const bool traced =
        std::find(console.begin(), console.end(), c.trace ? c.trace : "") != console.end();
    EXPECT_TRUE(c.trace ? traced : console.empty()) << where;
    // A notice that came in before the 3 s mark does not hold the start beyond it, even with the
    // popup still open. One that arrives later holds it until the popup is closed.
    game->RunFor(3.1);
    EXPECT_FALSE(ClsData::VerFlag) << where;
    EXPECT_EQ(ErrorLog(), "") << where;
    EXPECT_TRUE(StartTapReachesTheMenu()) << where;
  }
}

// The popup text is written when the answer arrives and again by the 3 s mark, with the same words
// but wider spacing. The cancel button is expected for the major update and not for the minor one.
TEST_F(VersionCheckTest, TheNoticeTextsInBothLanguages) {
  struct Case {
    const char* language;
    const char* published;
    const char* atOnce;
    const char* atThreeSeconds;
    bool cancelShown;
  };
  const Case cases[] = {
      {"en", "\"1.3.0\"", "There is a new version.Do you want to upgrade?",
       "There is a new version.    Do you want to upgrade?", false},
      {"en", "\"2.0.0\"", "There is a new version.Please upgrade.",
       "There is a new version.     Please upgrade.", true},
      {"ko", "\"1.3.0\"", "새로운 버전이 있습니다.업그레이드 하시겠습니까?",
       "새로운 버전이 있습니다.  업그레이드 하시겠습니까?", false},
      {"ko", "\"2.0.0\"", "새로운 버전이 있습니다.업그레이드 하십시오.",
       "새로운 버전이 있습니다.  업그레이드 하십시오.", true},
  };
  for (const Case& c : cases) {
    Publish(c.published);
    ClsData::VerFlag = true;
    BootAndAnswer(c.language);
    EXPECT_TRUE(Shown("PanVersion")) << c.published;
    EXPECT_EQ(TextOf("VersionDesc"), c.atOnce);
    EXPECT_TRUE(ClsData::VerFlag);
    game->RunFor(3.1);
    EXPECT_EQ(TextOf("VersionDesc"), c.atThreeSeconds);
    EXPECT_EQ(Shown("btnVersionCancel"), c.cancelShown) << c.language << c.published;
    EXPECT_TRUE(Shown("PanVersion")) << "the popup stays until it is closed";
    EXPECT_FALSE(ClsData::VerFlag) << "the start tap works again";
  }
}

// By 5 s the hold has ended on its own. The late answer puts it back, so the player cannot start
// past a notice that has just appeared, and closing the popup clears both the flag and the kind.
TEST_F(VersionCheckTest, ALateNoticeHoldsTheStartUntilThePopupIsClosed) {
  Publish("\"2.0.0\"");
  Hold();
  Boot();
  game->RunFor(5.0);
  EXPECT_FALSE(ClsData::VerFlag);
  Release();
  game->Sync();
  EXPECT_TRUE(ClsData::VerFlag);
  EXPECT_EQ(ClsData::VerKind, 2);
  EXPECT_TRUE(Shown("PanVersion"));
  EXPECT_EQ(TextOf("VersionDesc"), "There is a new version.Please upgrade.");
  EXPECT_FALSE(StartTapReachesTheMenu());
  EXPECT_FALSE(Shown("ImgLoading"));

  ASSERT_TRUE(game->Tap("btnVersionCancel"));
  EXPECT_FALSE(ClsData::VerFlag);
  EXPECT_EQ(ClsData::VerKind, 0);
  EXPECT_FALSE(Shown("PanVersion"));
  EXPECT_TRUE(StartTapReachesTheMenu());
}

// No game time is run here: Sync alone has to wait out the 5.5 s of real time. A read that gave up
// at five seconds would leave the popup hidden.
TEST_F(VersionCheckTest, AnAnswerSlowerThanFiveSecondsIsStillShown) {
  Publish("\"2.0.0\"");
  delay = 5500ms;
  Boot();
  game->Sync();
  EXPECT_TRUE(ClsData::VerFlag);
  EXPECT_TRUE(Shown("PanVersion"));
  EXPECT_EQ(TextOf("VersionDesc"), "There is a new version.Please upgrade.");
}

// Covers both orders: first the answer arrives before the 3 s mark, then after it. In the second,
// raising the hold again would lock the start for good, as there is no popup to close.
TEST_F(VersionCheckTest, ANoticeWithoutItsPopupOnTheScreenDoesNotHoldTheStart) {
  TempDir assets;
  CopyAssetsWithout("PanVersion", assets / "assets");
  assetsDir = assets / "assets";
  Publish("\"2.0.0\"");
  BootAndAnswer();
  game->RunFor(3.1);
  EXPECT_TRUE(StartTapReachesTheMenu()) << "an answer before the routine";

  Hold();
  ClsData::VerFlag = true;
  Boot();
  game->RunFor(3.1);
  Release();
  game->Sync();
  EXPECT_FALSE(ClsData::VerFlag);
  EXPECT_NE(ErrorLog().find("::ClsLogo::VersionCheckRecv Error=the screen has no version popup"),
            std::string::npos);
  EXPECT_TRUE(StartTapReachesTheMenu()) << "a late answer";
}

// The app quits exactly when a page was opened. In the second case the address reaches the opener,
// which fails, so it is recorded in `opened` but the player stays. The other two addresses are
// refused before the opener is called.
TEST_F(VersionCheckTest, UpgradingOpensTheStorePageAndQuits) {
  struct Case {
    const char* storeUrl;
    bool openerWorks;
    bool quits;
  };
  const Case cases[] = {
      {"https://store.example.org/kovra", true, true},
      {"https://store.example.org/kovra", false, false},  // nothing opened: the player stays
      {"file:///etc/passwd", true, false},                // not a web page: never opened
      {"", true, false},
  };
  Publish("\"2.0.0\"");
  for (const Case& c : cases) {
    platform::SetSetting(ClsLogo::kStoreUrlSetting, c.storeUrl);
    openerWorks = c.openerWorks;
    opened.clear();
    BootAndAnswer();
    ASSERT_TRUE(game->Tap("BtnPopUpVersionClick"));
    const bool webPage = std::string(c.storeUrl).starts_with("https://");
    EXPECT_EQ(opened, webPage ? std::vector<std::string>{c.storeUrl} : std::vector<std::string>{});
    EXPECT_EQ(game->engine().quitRequested(), c.quits) << c.storeUrl;
    EXPECT_EQ(ErrorLog().find("ClsLogoClick::PopUpVersionClick Error=") != std::string::npos,
              !c.quits)
        << c.storeUrl;
  }
}

// The answer is let go after the start-up screen has ended. The frames after Sync give a stray
// result the chance to change the statics before they are checked.
TEST_F(VersionCheckTest, AReadStillRunningWhenTheScreenEndsIsDropped) {
  Publish("\"2.0.0\"");
  Hold();
  Boot();
  game->RunFor(3.1);
  ASSERT_TRUE(StartTapReachesTheMenu());
  Release();
  game->Sync();
  game->RunFrames(2);
  EXPECT_EQ(ClsData::VerKind, 0);
  EXPECT_FALSE(ClsData::VerFlag);
}

// The answer stays held until TearDown, so when the engine is ended below the read cannot finish
// by being answered. Ending it has to cut the wait short, or the test would hang.
TEST_F(VersionCheckTest, AServerThatNeverAnswersCostsTheStartNothing) {
  Hold();
  Boot();
  game->RunFor(3.1);
  EXPECT_FALSE(ClsData::VerFlag);
  EXPECT_FALSE(Shown("PanVersion"));
  EXPECT_TRUE(StartTapReachesTheMenu());
  // Ending the engine now stops the read and waits for its thread.
  game.reset();
}

// The failures range from an error status and an oversized body to a port where nothing listens.
// They leave no popup and no log entry, and they do not lift the 3 s hold early either.
TEST_F(VersionCheckTest, BadServersAndNetworksBringNoPopup) {
  httplib::Server& s = loopback.server();
  s.Get("/html/KovraVersion.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<html><body>Internal error</body></html>", "text/html");
  });
  s.Get("/page/KovraVersion.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>1.3.0</body></html>", "text/html");
  });
  s.Get("/huge/KovraVersion.json", [](const httplib::Request&, httplib::Response& res) {
    // 2 << 20 is 2,097,152 spaces, which puts the body just above 2 MiB, around a version that
    // would count as a major update.
    res.set_content("\"9.0.0" + std::string(2 << 20, ' ') + "\"", "application/json");
  });
  RawHttpServer garbage({{"\x16\x03\x01 not HTTP at all\r\n\r\n"}});
  // Announces 9 bytes but sends 4, so the body ends early.
  RawHttpServer cut({{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n\"9.0"}});
  int freePort = 0;
  {
    // Lives just long enough to be given a port, which is then left with no server behind it. The
    // last colon is the one searched for, since the scheme has one too.
    RawHttpServer gone({});
    freePort = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
  }
  const std::string base = loopback.url();
  const std::string databases[] = {base + "/html",
                                   base + "/page",
                                   base + "/huge",
                                   base + "/missing",
                                   garbage.url(),
                                   cut.url(),
                                   "http://127.0.0.1:" + std::to_string(freePort)};
  for (const std::string& database : databases) {
    UseDatabase(database);
    ClsData::VerFlag = true;
    BootAndAnswer();
    EXPECT_EQ(ClsData::VerKind, 0) << database;
    EXPECT_FALSE(Shown("PanVersion")) << database;
    game->RunFor(2.0);
    EXPECT_FALSE(StartTapReachesTheMenu()) << "held for the first 3 seconds";
    game->RunFor(1.1);
    EXPECT_EQ(ErrorLog(), "") << database;
    EXPECT_TRUE(StartTapReachesTheMenu()) << database;
  }
}

// An empty URL turns the check off without a log entry, while a scheme that is not accepted is
// logged. Either way the hold still ends at 3 s.
TEST_F(VersionCheckTest, WithoutAUsableDatabaseUrlNothingIsSent) {
  struct Case {
    const char* url;
    const char* logged;  // or null
  };
  const Case cases[] = {
      {"", nullptr},
      {"ftp://127.0.0.1/db", "ClsLogo::VersionCheck  Error=the database URL must start with"},
      {"file:///etc/passwd", "ClsLogo::VersionCheck  Error=the database URL must start with"},
  };
  for (const Case& c : cases) {
    UseDatabase(c.url);
    ClsData::VerFlag = true;
    BootAndAnswer();
    game->RunFor(3.1);
    EXPECT_FALSE(ClsData::VerFlag) << c.url;
    const std::string log = ErrorLog();
    EXPECT_EQ(c.logged ? log.find(c.logged) != std::string::npos : log.empty(), true) << log;
    EXPECT_EQ(log.find("/etc/passwd"), std::string::npos) << "the URL is not logged";
    EXPECT_TRUE(StartTapReachesTheMenu()) << c.url;
  }
}

// The start-up screen at every phone size in both languages, with no notice and
// with each notice (the one-button and the two-button popup, at their longer
// text): nothing leaves the screen or overlaps, every text fits, and the controls
// and texts meet the touch and reading minimums.
class StartupScreenFit : public VersionCheckTest {
 protected:
  // The published versions: the app's own (no popup), a minor and a major update.
  static constexpr const char* kPublished[] = {"\"1.2.3\"", "\"1.3.0\"", "\"2.0.0\""};

  // The start-up screen in `language` after `published` was read, with the start panel
  // up and the notice, if any, at its later text.
  void Open(const std::string& published, int language, float width, float height) {
    // Published before the screen loads, as loading starts the read. Sync comes before the time is
    // run so that the notice is in place when the 3 s mark gives it its longer text.
    Publish(published);
    Create(language ? "ko" : "en", width, height).LoadScreen(kFirstScreen);
    game->Sync();
    game->RunFor(3.1);
  }

  // The shown boxes of `names`, each on the screen (or `frame`) and none over another.
  static void ExpectApartInside(const nlohmann::json& shown, const std::vector<std::string>& names,
                                const layout::Box& frame) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Names that are not shown are skipped, so one list serves the popup with and without its
      // cancel button.
      if (!shown.contains(names[i])) continue;
      const layout::Box a = layout::ToBox(shown[names[i]]["box"]);
      EXPECT_TRUE(layout::Within(a, frame)) << names[i] << " leaves its frame";
      for (std::size_t j = i + 1; j < names.size(); ++j) {
        if (!shown.contains(names[j])) continue;
        EXPECT_FALSE(layout::Overlap(a, layout::ToBox(shown[names[j]]["box"])))
            << names[i] << " and " << names[j];
      }
    }
  }

  // The screen as it is laid out now, with the notice shown or not.
  void ExpectFitsAThumbAndAnEye(bool notice) {
    const float width = game->engine().screenWidth();
    const nlohmann::json shown = game->Dump()["layout"];
    const layout::Box whole{0, 0, width, game->engine().screenHeight()};
    for (const auto& [name, entry] : shown.items()) {
      if (entry.contains("ink")) {
        EXPECT_TRUE(layout::Within(layout::ToBox(entry["ink"]), layout::ToBox(entry["box"])))
            << "the text of " << name;
      }
    }
    // Asserted because the popup's box is looked up below, and reading a missing key from a const
    // JSON object is undefined. It ends this helper, not the test that called it.
    ASSERT_EQ(Shown("PanVersion"), notice);
    if (!notice) {
      ExpectApartInside(shown, {"ImgStartPlate", "ImgStartBoard", "txtStartClick"}, whole);
      touch::ExpectMinimums(shown, game->engine().activeScreen()->root(), width);
      return;
    }
    // The shade keeps the start panel out of reach: the popup's own objects count.
    const layout::Box box = layout::ToBox(shown["ImgVersionBox"]["box"]);
    EXPECT_TRUE(layout::Within(box, whole)) << "the popup leaves the screen";
    // The frame here is the popup's box rather than the screen, so a button hanging out of the
    // popup fails.
    ExpectApartInside(shown, {"VersionDesc", "BtnPopUpVersionClick", "btnVersionCancel"}, box);
    touch::ExpectMinimums(shown, *game->Find("PanVersion"), width);
  }
};

class StartupLayout : public StartupScreenFit,
                      public ::testing::WithParamInterface<layout::Screen> {};

TEST_P(StartupLayout, TheStartPanelAndTheVersionPopupFitAThumbAndAnEye) {
  const layout::Screen screen = GetParam();
  for (const std::string published : kPublished) {
    SCOPED_TRACE(published);
    Open(published, screen.language, static_cast<float>(screen.width),
         static_cast<float>(screen.height));
    ExpectFitsAThumbAndAnEye(published != kPublished[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, StartupLayout, ::testing::ValuesIn(layout::PhoneScreens()),
                         [](const auto& info) { return layout::Name(info.param); });

// The test names of the published versions' notices.
constexpr const char* kNotices[] = {"NoNotice", "MinorNotice", "MajorNotice"};

// Between the phone sizes too: each state opened once, then the screen turned through
// every swept width, as a resized window lays it out.

class StartupAtEveryWidth : public StartupScreenFit,
                            public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(StartupAtEveryWidth, TheStartPanelAndTheVersionPopupFitAThumbAndAnEye) {
  const auto [published, language] = GetParam();
  Open(kPublished[published], language, 1440, 2560);
  for (const auto& [width, height] : touch::SweptSizes()) {
    SCOPED_TRACE(std::to_string(static_cast<int>(width)) + " px wide");
    game->engine().SetScreenSize(width, height);
    game->RunFrames(1);
    ExpectFitsAThumbAndAnEye(published != 0);
    // Stops at the first width that fails. The check is needed because a failure in the helper
    // does not end this test.
    if (HasFailure()) return;
  }
}

// Three notices in two languages make six tests. The first number indexes both kPublished and
// kNotices, so the two lists have to keep the same order.
INSTANTIATE_TEST_SUITE_P(SweptSizes, StartupAtEveryWidth,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(kNotices[std::get<0>(info.param)]) +
                                  (std::get<1>(info.param) ? "Korean" : "English");
                         });

}  // namespace
