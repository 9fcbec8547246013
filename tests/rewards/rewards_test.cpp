// The reward timers and the shop's reward buttons, on a small screen holding the
// manager, four buttons and the item texts, with the local clock injected.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/game_components.h"
#include "headless/harness.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "rewards/cls_ad.h"
#include "rewards/cls_ad_mgr.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"
#include "state/number_format.h"
#include "state/record_bounds.h"
#include "state/save_codec.h"
#include "state/save_files.h"
#include "support/recording_audio.h"

namespace {

using Slots = std::array<ADInfoStru, 5>;

const platform::DateTime kStart{2026, 1, 5, 9, 0, 0, 0};

// The console lines written while it lives.
class ConsoleLines {
 public:
  // The sink keeps a pointer to this object, which is why the destructor has to take it away again
  // and why copying is forbidden.
  ConsoleLines() {
    platform::SetConsoleSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~ConsoleLines() { platform::SetConsoleSink({}); }
  ConsoleLines(const ConsoleLines&) = delete;
  ConsoleLines& operator=(const ConsoleLines&) = delete;

  // How many lines hold `part`.
  std::size_t Count(const std::string& part) const {
    std::size_t count = 0;
    // Adds 0 or 1 for each line, so a line holding the part twice counts once.
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
  }

  std::vector<std::string> lines;
};

platform::DateTime Later(const platform::DateTime& t, double seconds) {
  // A tick is a ten-millionth of a second, so 100 s adds 1,000,000,000 ticks. Negative seconds
  // move the time back.
  return platform::FromTicks(platform::ToTicks(t) + static_cast<std::int64_t>(seconds * 1e7));
}

class RewardTest : public ::testing::Test {
 protected:
  // The game's records are static and keep what the last test left, so they are set anew before
  // the first boot. The totals start at 100 gems and four of each item, the numbers that the claim
  // cases count from.
  RewardTest() {
    cls_data_fields::ResetToClassDefaults();
    ClsData::SoundSetting = SoundSettingStru(true, true, 50, 50, 2);
    ClsData::GamePlayTotal = GamePlayInfoS(0, 100, 0, 4, 4, 4, 4, 0);
    Boot(kStart);
  }

  // A fresh run of the app at wall-clock time `start`, finding `timers` on file
  // (none when empty); the shop is opened.
  void Boot(const platform::DateTime& start, const std::optional<platform::Bytes>& timers = {}) {
    // The old run is ended before a new one is built. The static records in ClsData are untouched
    // by this, so a test that wants to see values come from the file has to clear them itself.
    game.reset();
    headless::HarnessOptions options;
    options.audio = &audio;
    options.assetsDir = KOVRA_SOURCE_DIR "/tests/rewards/fixtures";
    options.wallClockStart = start;
    game.emplace(RegisterGameComponents, options);
    save_files::SetSaveDirectory();
    // Must come after the save directory is set, which the path depends on, and before the screen
    // loads, since the manager reads the file as it starts.
    if (timers) platform::WriteAllBytes(TimerFile(), *timers);
    game->LoadScreen("RewardTest");
    OpenShop();
  }
  // The buttons are bound first, because filling in their texts goes through the bound list.
  // Sounds made so far are dropped, so a test hears just its own claims.
  void OpenShop() {
    ClsADMgr::instance->FindAdScript();
    ClsADMgr::instance->SetAD1();
    ClsADMgr::instance->SetAD2();
    audio.calls.clear();
  }

  static std::string TimerFile() { return save_files::PathOf(save_files::kADInfoFile); }
  // Reads the file itself, so a check on it proves that a save took place and not merely that
  // memory changed.
  static Slots SavedTimers() {
    return save_codec::DecodeADInfo(platform::ReadAllBytes(TimerFile()));
  }
  static GamePlayInfoS SavedTotals() {
    return save_codec::DecodeGamePlayInfo(
        platform::ReadAllBytes(save_files::PathOf(save_files::kGamePlayTotalFile)));
  }

  // Taps the reward button of `kind` (ZADItem kind - 1 on this screen).
  void Claim(int kind) { ASSERT_TRUE(game->Tap("ZADItem" + std::to_string(kind - 1))); }
  std::string Text(const std::string& name) const { return game->Find<engine::Text>(name)->text; }
  // Kinds run from 1 to 4 while the names on screen run from 0 to 3, hence the shift by one.
  float Gauge(int kind) const {
    return game->Find<engine::Image>("ImgADRest" + std::to_string(kind - 1))->fillAmount;
  }
  // Takes the slot number, which for a reward equals its kind. Slot 0 has no button: it carries
  // the saved date and a countdown of its own.
  static float Rest(int slot) { return ClsData::ADInfo[slot].timeRest_; }
  // Declared before the game, which holds a pointer to it. Members are destroyed in reverse order,
  // so the game goes first.
  RecordingAudio audio;
  std::optional<headless::HeadlessHarness> game;
  // Already in place when the constructor's body boots the game, so lines logged during the first
  // load are caught as well.
  ConsoleLines console;
};

// Ready means 0 s left, an empty countdown text and an empty gauge. Slot 0 differs and starts with
// the full 900. Loading alone saves nothing, so the file appears only after a claim, a pause or a
// quit.
TEST_F(RewardTest, AFirstRunHasEveryRewardReadyAndWritesNoFile) {
  EXPECT_FLOAT_EQ(Rest(0), 900);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(ClsData::ADInfo[k], ADInfoStru(k, 900, 0, std::nullopt));
    EXPECT_EQ(Text("txtADRest" + std::to_string(k - 1)), "");
    EXPECT_FLOAT_EQ(Gauge(k), 0);
  }
  EXPECT_FALSE(platform::FileExists(TimerFile()));
}

TEST_F(RewardTest, TitlesAndDescriptionsFollowTheLanguage) {
  EXPECT_EQ(Text("txtADTitle0"), "Cell Remove");
  EXPECT_EQ(Text("txtADDesc3"), "Gem 100 Add");
  ClsData::PlaySetting.LangSelect = 1;
  game->LoadScreen("RewardTest");  // the next screen fills the language table anew
  // The new screen brings new buttons, which have to be bound and filled again before their texts
  // can be read.
  OpenShop();
  EXPECT_EQ(Text("txtADTitle1"), "같은 숫자 삭제");
  EXPECT_EQ(Text("txtADDesc3"), "보석을 100개 획득합니다.");
}

// Kinds 1 to 3 add one to their own item and kind 4 adds 100 gems. Each kind is claimed once, so
// cooldowns left running by earlier cases do not get in the way.
TEST_F(RewardTest, EachClaimGrantsItsRewardAndCoolsDown) {
  struct Case {
    int kind;
    GamePlayInfoS after;
    const char* countText;  // the item text rewritten, if any
  };
  const std::vector<Case> cases = {
      {1, GamePlayInfoS(0, 100, 0, 5, 4, 4, 4, 0), "txtBonus1"},
      {2, GamePlayInfoS(0, 100, 0, 4, 5, 4, 4, 0), "txtBonus2"},
      {3, GamePlayInfoS(0, 100, 0, 4, 4, 5, 4, 0), "txtBonus3"},
      {4, GamePlayInfoS(0, 200, 0, 4, 4, 4, 4, 0), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Puts the totals back, so that `after` holds the reward of this case alone.
    ClsData::GamePlayTotal = GamePlayInfoS(0, 100, 0, 4, 4, 4, 4, 0);
    audio.calls.clear();
    Claim(c.kind);
    EXPECT_EQ(ClsData::GamePlayTotal, c.after);
    EXPECT_EQ(audio.Effects(), std::vector<std::string>{"AClipBtn"});
    EXPECT_FLOAT_EQ(Rest(c.kind), 900);
    EXPECT_EQ(SavedTotals(), c.after) << "the reward reaches the totals file at once";
    EXPECT_FLOAT_EQ(SavedTimers()[c.kind].timeRest_, 900) << "and its cooldown the timers file";
    if (c.countText) {
      EXPECT_EQ(Text(c.countText), "5");
    }
    game->RunFor(1);  // the countdown shows it within a second
    // After one second 899 s remain, which is 14 minutes and 59 seconds, and the gauge stands at
    // 899 / 900, about 0.999.
    EXPECT_EQ(Text("txtADRest" + std::to_string(c.kind - 1)).substr(0, 3), "14M");
    EXPECT_GT(Gauge(c.kind), 0.99f);
    EXPECT_LE(Gauge(c.kind), 1.0f);
  }
}

TEST_F(RewardTest, AClaimSurvivesAKillAndItsCountStopsAtTheBound) {
  // One below the bound, so the single claim that follows lands exactly on it.
  ClsData::GamePlayTotal.ItemUse1_ = record_bounds::kMaxItemCount - 1;
  Claim(4);
  Claim(1);
  EXPECT_EQ(SavedTotals().Money_, 200);
  EXPECT_EQ(SavedTotals().ItemUse1_, record_bounds::kMaxItemCount);
  // Killed now: a new run on the files as they are, 100 s later.
  Boot(Later(kStart, 100), platform::ReadAllBytes(TimerFile()));
  // 900 s less the 100 s between the two runs. The claim itself wrote the file, as neither a pause
  // nor a quit came before the kill.
  EXPECT_NEAR(Rest(4), 800, 1);
  EXPECT_NEAR(Rest(1), 800, 1);
  Claim(4);
  EXPECT_EQ(audio.Effects(), std::vector<std::string>{"AClipLose"}) << "not claimed twice";

  // Longer than the 800 s left, so the reward is ready again and the next claim is accepted. At
  // the bound it must leave the count as it is.
  game->RunFor(900);
  ClsData::GamePlayTotal.ItemUse1_ = record_bounds::kMaxItemCount;
  Claim(1);
  EXPECT_EQ(ClsData::GamePlayTotal.ItemUse1_, record_bounds::kMaxItemCount) << "no overflow";
}

TEST_F(RewardTest, AClaimWhileCoolingOnlyPlaysTheRefusal) {
  Claim(2);
  game->RunFor(2);
  // Copied after the last frame. No time passes between here and the refused claim, so the slots
  // can be compared exactly.
  const Slots cooling = ClsData::ADInfo;
  const GamePlayInfoS totals = ClsData::GamePlayTotal;
  audio.calls.clear();
  Claim(2);
  EXPECT_EQ(audio.Effects(), std::vector<std::string>{"AClipLose"});
  EXPECT_EQ(ClsData::ADInfo, cooling);
  EXPECT_EQ(ClsData::GamePlayTotal, totals);
}

TEST_F(RewardTest, AClaimWritesTwoDebugLines) {
  Claim(3);
  // The first line names the kind and the second gives the time left before the claim, which is 0
  // for a ready reward.
  EXPECT_EQ(console.Count("ClsAD::OnClick Kind_="), 1u);
  EXPECT_EQ(console.Count("ClsAD::OnClick Kind_=3"), 1u);
  EXPECT_EQ(console.Count("ClsAD::OnClick ClsData.ADInfo[Kind_].timeRest_=0"), 1u);
  game->RunFor(0.5);
  // This claim is refused but traced all the same: half a second after the first one, 899.5 s are
  // left.
  Claim(3);
  EXPECT_EQ(console.Count("ClsAD::OnClick ClsData.ADInfo[Kind_].timeRest_=899.5"), 1u);
  // Traces stay on the console; the error log is left alone.
  EXPECT_FALSE(platform::FileExists(save_files::PathOf("ErrorLog.log")));
}

TEST_F(RewardTest, TheTickerRecordsTheClockFirstThenCountsDownAllSlots) {
  // The first tick, at the manager's start in the first frame, only notes the clock.
  EXPECT_FLOAT_EQ(ClsADMgr::instance->AdTime1, 1.0f / 60);
  EXPECT_FLOAT_EQ(Rest(0), 900);
  Claim(1);
  game->RunFor(60);
  EXPECT_NEAR(Rest(1), 840, 0.5);
  // Slot 0 runs down with the claimed reward, from 900 to about 840 after a minute, while a ready
  // slot stays at 0.
  EXPECT_NEAR(Rest(0), 840, 0.5);
  EXPECT_FLOAT_EQ(Rest(2), 0);
  // A jump of the running clock by the cooldown or more makes every slot ready.
  game->engine().Frame(900);
  // Gives the ticker time to notice the long frame and take it off.
  game->RunFor(0.5);
  for (int k = 0; k <= 4; ++k) EXPECT_FLOAT_EQ(Rest(k), 0);
}

// The whole pause comes off in one step on resuming: 900 less 600 leaves 300, and a pause of an
// hour stops at 0.
TEST_F(RewardTest, APauseTakesItsWallClockSpanOffTheRewards) {
  struct Case {
    double paused;
    float left;
  };
  for (const Case c : {Case{600, 300}, Case{899, 1}, Case{900, 0}, Case{3600, 0}}) {
    SCOPED_TRACE(c.paused);
    // Set directly, so each pause starts from a full cooldown whatever the case before it left.
    ClsData::ADInfo[2].timeRest_ = 900;
    ClsData::ADInfo[3].timeRest_ = 0;
    game->Pause();
    game->RunFor(c.paused);  // no frame runs; the wall clock goes on
    // Still the full 900 here, as nothing counts down while the game is paused.
    EXPECT_FLOAT_EQ(Rest(2), 900);
    game->Resume();
    EXPECT_NEAR(Rest(2), c.left, 0.02);
    EXPECT_FLOAT_EQ(Rest(3), 0);
  }
}

// Only slot 0 carries the date, which stands for all five. The date is what lets a later start
// work out how long the app was closed.
TEST_F(RewardTest, PauseAndQuitWriteTheTimersDatedNowWithTheTotals) {
  Claim(4);
  game->RunFor(10);
  game->Pause();
  const platform::DateTime pausedAt = platform::Now();
  Slots saved = SavedTimers();
  EXPECT_EQ(saved[0].SDate, platform::FormatDateTime(pausedAt, "yyyyMMddHHmmss"));
  for (int k = 0; k <= 4; ++k) {
    EXPECT_EQ(saved[k].Kind_, k);
    EXPECT_FLOAT_EQ(saved[k].timeStd_, 900);
    if (k > 0) {
      EXPECT_EQ(saved[k].SDate, std::nullopt);
    }
  }
  // 900 s from the claim less the 10 s played.
  EXPECT_NEAR(saved[4].timeRest_, 890, 0.5);
  EXPECT_DOUBLE_EQ(SavedTotals().Money_, 200);  // gems reach the file with the totals

  game->Resume();
  game->RunFor(100);
  // The quit must write the file again: 100 s more have passed, so the saved rest falls to 790 and
  // the date moves on.
  game->Quit();
  saved = SavedTimers();
  EXPECT_EQ(saved[0].SDate, platform::FormatDateTime(platform::Now(), "yyyyMMddHHmmss"));
  EXPECT_NEAR(saved[4].timeRest_, 790, 0.5);
}

TEST_F(RewardTest, ARestartTakesOffTheTimeTheAppWasClosed) {
  struct Case {
    double closed;
    float left;
  };
  // With 600 s left at the quit, 200 s closed leaves 400 and 900 s leaves 0. A clock set back by
  // 300 s takes nothing off and adds nothing.
  for (const Case c : {Case{200, 400}, Case{599, 1}, Case{900, 0}, Case{-300, 600}}) {
    SCOPED_TRACE(c.closed);
    ClsData::ADInfo[1].timeRest_ = 600;
    game->Quit();
    const platform::DateTime quitAt = platform::Now();
    // The file is copied out while the old run still exists, then handed to the next run by Boot.
    const platform::Bytes file = platform::ReadAllBytes(TimerFile());
    // The slots are static and would survive the restart, so without this the test could pass on
    // the old values in memory.
    ClsData::ADInfo = {};
    Boot(Later(quitAt, c.closed), file);
    EXPECT_FLOAT_EQ(Rest(1), c.left);
    EXPECT_FLOAT_EQ(Rest(2), 0);
  }
}

TEST_F(RewardTest, ADateTooShortLoadsReadyAndABadOneGivesTheInitialSlots) {
  struct Case {
    std::optional<std::string> sdate;
    const char* logged;  // the log line's start, if the load fails
  };
  // A date of fewer than 14 characters is no error: the rewards load as ready and slot 0 keeps its
  // stored 500. No date at all, or 14 characters that form no real date, fails the load, logs one
  // line and gives the initial slots.
  const std::vector<Case> cases = {
      {"2026010509", nullptr},
      {"", nullptr},
      {std::nullopt, "ClsADMgr::FileADInfoLoad=the reward timers carry no date"},
      {"2026x105090000", "ClsADMgr::FileADInfoLoad='2026x105090000' is not a date"},
      {"20261340090000", "ClsADMgr::FileADInfoLoad='20261340090000' is not a date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdate.value_or("(none)"));
    Slots stored;
    // The stored cooldown of 50 is wrong on purpose: whichever way the load goes, the slots must
    // come out with 900.
    for (int k = 0; k < 5; ++k) stored[k] = ADInfoStru(k, 50, 500, std::nullopt);
    stored[0].SDate = c.sdate;
    // Cleared before the boot, because the line looked for below is written while the screen
    // loads.
    console.lines.clear();
    Boot(kStart, save_codec::EncodeADInfo(stored));
    for (int k = 1; k <= 4; ++k) {
      EXPECT_FLOAT_EQ(Rest(k), 0);
      EXPECT_FLOAT_EQ(ClsData::ADInfo[k].timeStd_, 900);
    }
    // The initial slots give slot 0 a full cooldown; a short date leaves it.
    EXPECT_FLOAT_EQ(Rest(0), c.logged ? 900 : 500);
    EXPECT_EQ(console.Count("ClsADMgr::FileADInfoLoad="), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_EQ(console.Count(c.logged), 1u);
    }
  }
}

TEST_F(RewardTest, BindingStopsAtTheFirstMissingButtonAndTheShopAtTheFirstUnbound) {
  ClsADMgr& manager = *ClsADMgr::instance;
  // Five places for a screen with four buttons, so the search for ZADItem4 finds nothing. The four
  // bound before it must stay bound.
  manager.LstADScript.assign(5, nullptr);
  manager.FindAdScript();
  EXPECT_EQ(console.Count("ClsADMgr::FindAdScript=no object ZADItem4"), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_NE(manager.LstADScript[i], nullptr);
  // Runs into the empty fifth place and logs it instead of going on.
  manager.SetAD2();
  EXPECT_EQ(console.Count("ClsADMgr::SetAD=reward button 4 is not bound"), 1u);

  game->LoadScreen("RewardTest");  // the buttons leave with their screen
  // Drops the fifth place, which was empty all along, and leaves the four whose buttons went with
  // the old screen. They must read as null, not as pointers to buttons that are gone.
  manager.LstADScript.resize(4);
  for (ClsAD* entry : manager.LstADScript) EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(ClsADMgr::instance, &manager);  // the manager stays for the whole run
}

}  // namespace

namespace {

// The shop of the real main menu.
class ShopTest : public ::testing::Test {
 protected:
  // Does not boot by itself, so a test can set the language or the screen size first.
  ShopTest() {
    cls_data_fields::ResetToClassDefaults();
    ClsData::SoundSetting = SoundSettingStru(true, true, 50, 50, 2);
  }

  void Boot(float width = 1440, float height = 2560) {
    game.reset();
    headless::HarnessOptions options;
    options.audio = &audio;
    options.screenWidth = width;
    options.screenHeight = height;
    game.emplace(RegisterGameComponents, options);
    game->LoadScreen("GameMenu");
  }
  // Goes through the menu's own button, unlike the small screen, where the shop is bound by direct
  // calls. The sound of that tap is dropped.
  void OpenShop() {
    ASSERT_TRUE(game->Tap("BtnShopPopupClick"));
    audio.calls.clear();
  }
  std::string Text(const std::string& name) const { return game->Find<engine::Text>(name)->text; }

  ConsoleLines console;  // the claims' debug lines
  RecordingAudio audio;
  std::optional<headless::HeadlessHarness> game;
};

TEST_F(ShopTest, TheMenusShopBindsFourRewardsThatGrantAndShowTheirCountdown) {
  Boot();
  EXPECT_FALSE(game->IsShown("ZADItem0"));  // the shop is closed at the start
  OpenShop();
  const std::vector<std::string> titles = {"Cell Remove", "Remove same number", "Cat Add 1.",
                                           "Gem Add"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Text("txtADTitle" + n), titles[i]);
    EXPECT_TRUE(game->IsShown("ImgADReady" + n));  // ready ones invite a tap
    EXPECT_EQ(Text("txtADTimeRest" + n), "");
  }
  // The class defaults give 99 of item 2 and 100 gems, so one claim of each makes 100 and 200.
  EXPECT_EQ(Text("txtBonus2"), "99");
  ASSERT_TRUE(game->Tap("ZADItem1"));
  EXPECT_EQ(Text("txtBonus2"), "100");
  EXPECT_EQ(save_codec::DecodeGamePlayInfo(
                platform::ReadAllBytes(save_files::PathOf(save_files::kGamePlayTotalFile)))
                .ItemUse2_,
            100);
  ASSERT_TRUE(game->Tap("ZADItem3"));
  EXPECT_EQ(Text("TxtDia"), "200");
  EXPECT_EQ(audio.Effects(), (std::vector<std::string>{"AClipBtn", "AClipBtn"}));
  // What each claim gave rises from its button for a moment.
  EXPECT_EQ(Text("txtADGain1"), "+1");
  EXPECT_EQ(Text("txtADGain3"), "+100");
  // Read before any frame runs, so this is the height at which the text starts to rise.
  const float claimedAt = game->Find("txtADGain3")->localPosition().y;
  game->RunFor(0.5);
  EXPECT_GT(game->Find("txtADGain3")->localPosition().y, claimedAt);
  EXPECT_TRUE(game->IsShown("txtADGain3"));
  EXPECT_FALSE(game->IsShown("txtADGain0")) << "nothing claimed there";

  // One and a half seconds after the claim the rising text is gone, and the countdown has taken
  // the place of the ready mark.
  game->RunFor(1);
  EXPECT_FALSE(game->IsShown("txtADGain3"));
  EXPECT_FALSE(game->IsShown("ImgADReady1"));
  EXPECT_EQ(Text("txtADTimeRest1").substr(0, 3), "14M");
  EXPECT_GT(game->Find<engine::Image>("ImgRestTime1")->fillAmount, 0.99f);
  EXPECT_TRUE(game->IsShown("ImgADReady0"));

  // A pause of ten minutes, and the claimed rewards have at most 300 s left.
  game->Pause();
  game->RunFor(600);
  game->Resume();
  // A second for the text to follow. About 900 - 1.5 - 600 - 1 = 297.5 s are left, which reads as
  // 4 minutes and some seconds.
  game->RunFor(1);
  EXPECT_LE(ClsData::ADInfo[2].timeRest_, 300);
  EXPECT_EQ(Text("txtADTimeRest1").substr(0, 3), "4M ");
}

TEST_F(ShopTest, ItemFourOfThePlayScreenLeadsToTheGemRewardInTheMenusShop) {
  Boot();
  ASSERT_TRUE(game->Tap("BtnPlayStartClick"));
  game->RunFor(3);
  ASSERT_EQ(game->Dump()["screen"], "GamePlay");
  // Items 1 and 2 have no shop button in their popup. It appears for item 4, whose popup describes
  // the gem reward.
  for (const char* item : {"BtnBonus1OpenClick", "BtnBonus2OpenClick"}) {
    ASSERT_TRUE(game->Tap(item));
    EXPECT_FALSE(game->IsShown("BtnShopAtMenuClick")) << item;
    ASSERT_TRUE(game->Tap("BtnBonusPopUpCloseClick"));
  }
  ASSERT_TRUE(game->Tap("BtnBonus4OpenClick"));
  EXPECT_EQ(Text("txtDesc"), "Gem 100 Add");
  ASSERT_TRUE(game->Tap("BtnShopAtMenuClick"));
  game->RunFrames(2);
  EXPECT_EQ(game->Dump()["screen"], "GameMenu");
  EXPECT_TRUE(game->IsShown("PopUPShop"));
  EXPECT_EQ(Text("txtADTitle3"), "Gem Add");
  // Leaving for the shop must store the current game, or the board would be lost with the screen.
  EXPECT_TRUE(platform::FileExists(save_files::PathOf(save_files::kGamePlayCurrFile)));
  // The opening turn may have paid gems already.
  const double gems = ClsData::GamePlayTotal.Money_;
  ASSERT_TRUE(game->Tap("ZADItem3"));
  EXPECT_EQ(Text("TxtDia"), FormatNumber(gems + 100));

  // The next visit to the menu opens no popup.
  ASSERT_TRUE(game->Tap("BtnPlayStartClick"));
  game->RunFor(1);
  ASSERT_TRUE(game->Tap("BtnGoTomenuClick"));
  game->RunFrames(2);
  EXPECT_EQ(game->Dump()["screen"], "GameMenu");
  EXPECT_FALSE(game->IsShown("PopUPShop"));
}

TEST_F(ShopTest, APauseSavesTheTimersThenTheTotalsThenTheLastGame) {
  Boot();
  // Plays and leaves a game first, so that the menu has a last game to save along with the timers
  // and totals.
  ASSERT_TRUE(game->Tap("BtnPlayStartClick"));
  game->RunFor(2);
  ASSERT_TRUE(game->Tap("BtnGoTomenuClick"));
  game->RunFrames(2);
  // A directory where a file belongs makes each save fail, and its log line shows the order.
  const std::vector<std::pair<std::string_view, std::string>> saves = {
      {save_files::kADInfoFile, "ClsADMgr::FileADInfoSave="},
      {save_files::kGamePlayTotalFile, "ClsGameCom::FileGamePlayTotalSave="},
      {save_files::kBaseCellDataFile, "ClsPlay::FileGamePlayDataSave="},
      {save_files::kGamePlayCurrFile, "ClsPlay::FileGamePlayInfoSave="}};
  for (const auto& [file, prefix] : saves) {
    const std::string path = save_files::PathOf(file);
    // A file may already stand there, and a directory cannot be made under a name in use.
    platform::DeleteFile(path);
    platform::CreateDirectory(path);
  }
  // Only lines written by the pause itself may count towards the order.
  console.lines.clear();
  game->Pause();
  std::vector<std::string> order;
  for (const std::string& line : console.lines) {
    for (const auto& [file, prefix] : saves) {
      if (line.find(prefix) != std::string::npos) order.push_back(prefix);
    }
  }
  std::vector<std::string> expected;
  for (const auto& [file, prefix] : saves) expected.push_back(prefix);
  // Comparing whole lists also catches a save that is left out or done twice, not just a wrong
  // order.
  EXPECT_EQ(order, expected);
}

TEST_F(ShopTest, TheShopFitsEveryPhoneSizeInBothLanguagesWithoutOverlaps) {
  struct Size {
    float w, h;
  };
  const std::vector<Size> sizes = {{720, 1280},  {750, 1334},  {828, 1792},  {900, 1600},
                                   {1000, 1778}, {1080, 1920}, {1080, 2340}, {1080, 2400},
                                   {1170, 2532}, {1284, 2778}, {1440, 2560}, {1440, 3200},
                                   {1600, 2560}};
  using Box = std::array<float, 4>;
  // Gives four floats: left, top or bottom edge, width and height. The kind "box" is the area set
  // aside for an object and "ink" the area its text really covers.
  const auto box = [](const nlohmann::json& layout, const std::string& name, const char* kind) {
    return layout.at(name).at(kind).get<Box>();
  };
  // Allows half a unit on each side for rounding, so a part starting at 9.6 still fits in one
  // starting at 10.
  const auto inside = [](const Box& in, const Box& out) {
    return in[0] >= out[0] - 0.5f && in[1] >= out[1] - 0.5f &&
           in[0] + in[2] <= out[0] + out[2] + 0.5f && in[1] + in[3] <= out[1] + out[3] + 0.5f;
  };
  // The comparisons are strict, so areas that merely touch, such as 0 to 10 and 10 to 20, do not
  // meet.
  const auto meet = [](const Box& a, const Box& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  };
  for (const int language : {0, 1}) {
    for (const Size s : sizes) {
      SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" +
                   std::to_string(static_cast<int>(s.h)) + " language " + std::to_string(language));
      ClsData::PlaySetting.LangSelect = language;
      // The slots outlive the game before. Without this ZADItem1 would still be cooling from the
      // last size, and its tap would be refused.
      ClsData::ADInfo = {};
      Boot(s.w, s.h);
      OpenShop();
      ASSERT_TRUE(game->Tap("ZADItem1"));  // one cooling, three ready
      // Time for the countdown text to be written, as its ink is measured below.
      game->RunFor(1);
      // All areas come from one dump, so they belong to the same moment.
      const nlohmann::json layout = game->Dump()["layout"];
      const Box screen{0, 0, s.w, s.h};
      EXPECT_TRUE(inside(box(layout, "PopUPShopBox", "box"), screen));
      EXPECT_TRUE(inside(box(layout, "BtnPopUpCloseClick", "box"), screen));
      for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        const Box item = box(layout, "ZADItem" + n, "box");
        EXPECT_TRUE(inside(item, box(layout, "PopUPShopBox", "box"))) << n;
        // Comparing each reward with the one before it covers the neighbours in the row.
        if (i > 0) {
          EXPECT_FALSE(meet(item, box(layout, "ZADItem" + std::to_string(i - 1), "box")));
        }
        // The parts of one reward: its picture, texts (as drawn), gauge and ready mark.
        std::vector<std::pair<std::string, Box>> parts = {
            {"icon", box(layout, "ImgADIcon" + n, "box")},
            {"title", box(layout, "txtADTitle" + n, "ink")},
            {"desc", box(layout, "txtADDesc" + n, "ink")},
            {"gauge", box(layout, "ImgADGauge" + n, "box")}};
        // The claimed reward shows its time left where the others show the ready mark, so either
        // way there are five parts to compare.
        parts.emplace_back(i == 1 ? std::pair{"time", box(layout, "txtADTimeRest1", "ink")}
                                  : std::pair{"ready", box(layout, "ImgADReady" + n, "box")});
        for (std::size_t a = 0; a < parts.size(); ++a) {
          EXPECT_TRUE(inside(parts[a].second, item)) << n << " " << parts[a].first;
          // Starting at a + 1 takes each pair once and never a part with itself: ten pairs for
          // five parts.
          for (std::size_t b = a + 1; b < parts.size(); ++b) {
            EXPECT_FALSE(meet(parts[a].second, parts[b].second))
                << n << " " << parts[a].first << " and " << parts[b].first;
          }
        }
        // Text can overflow its own area and still miss every other part, so the ink is also held
        // against the text's own box.
        for (const char* text : {"txtADTitle", "txtADDesc"}) {
          EXPECT_TRUE(inside(box(layout, text + n, "ink"), box(layout, text + n, "box")))
              << text << n;
        }
      }
    }
  }
}

}  // namespace
