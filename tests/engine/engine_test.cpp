/*
 * Drives the engine frame by frame from code and checks screen switches, object lifetimes, taps,
 * notices, routines, cached screen data and a few widgets. Most tests share a fixture whose Show
 * requests a screen and then runs the one frame that makes it active. Recorder components append
 * their hooks and taps to a single log, so the order of events can be compared as a list. Screens
 * that fail to load add a message to the fixture's errors and leave the old screen in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/hook_slot.h"
#include "support/temp_dir.h"

namespace {

using engine::Component;
using engine::InstanceSlot;

// The static list lives for the whole run and is shared by all recorders, so the fixture clears it
// before a test begins.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Records its hooks and its handler in the shared log.
class Recorder : public Component {
 public:
  void Awake() override { Log().push_back(node().name() + " awake"); }
  void Start() override { Log().push_back(node().name() + " start"); }
  void OnDestroy() override { Log().push_back(node().name() + " end"); }
  void Go() { Log().push_back(node().name() + " go"); }
};

// A manager that lives for the whole run.
class Persistent : public Component, public InstanceSlot<Persistent> {
 public:
  // A later copy fails the claim and must not be moved: only the holder of the slot is taken out
  // of its screen.
  void Awake() override {
    if (ClaimInstance()) engine().DontDestroyOnLoad(node());
  }
};

// A screen component under the one-instance rule.
class Single : public Component, public InstanceSlot<Single> {
 public:
  void Awake() override { ClaimInstance(); }
};

class EngineTest : public ::testing::Test {
 protected:
  // The engine member is already built when this body runs. The types only have to be registered
  // before a screen that uses them is loaded.
  EngineTest() {
    Log().clear();
    registry.Add<Recorder>("Recorder").Handler("Go", &Recorder::Go);
    registry.Add<Persistent>("Persistent");
    registry.Add<Single>("Single");
    game.SetScreenErrorHandler([this](const std::string& m) { errors.push_back(m); });
  }
  void Frame() { game.Frame(1.0 / 60); }
  // LoadScene merely queues the switch, so a frame has to follow before the new screen can be
  // examined.
  void Show(const std::string& screen) {
    game.LoadScene(screen);
    Frame();
  }

  engine::ComponentRegistry registry;
  engine::SilentAudio audio;
  engine::Engine game{{KOVRA_SOURCE_DIR "/tests/engine/assets", 1440, 2560}, registry, audio};
  std::vector<std::string> errors;
};

TEST_F(EngineTest, ASwitchTakesEffectAtTheStartOfTheNextFrame) {
  Show("First");
  game.LoadScene("Second");
  EXPECT_EQ(game.activeScreenName(), "First");
  Frame();
  EXPECT_EQ(game.activeScreenName(), "Second");
  // Comparing the whole log also shows that no hook ran twice and that the old screen's object was
  // ended by the switch.
  EXPECT_EQ(Log(), (std::vector<std::string>{"BtnGo awake", "BtnGo start", "BtnGo end"}));
}

TEST_F(EngineTest, PersistentObjectsSurviveTheSwitchAndLaterCopiesRemoveThemselves) {
  Show("First");
  Persistent* manager = Persistent::instance;
  ASSERT_NE(manager, nullptr);
  Show("Second");
  EXPECT_EQ(Persistent::instance, manager);
  EXPECT_EQ(manager->node().parent()->name(), "(persistent)");
  // The second screen brings its own Manager object. Its component lost the claim and was removed,
  // while the empty object stays in the tree.
  EXPECT_TRUE(game.activeScreen()->root().Find("Manager")->components().empty());
}

TEST_F(EngineTest, AnInstanceSlotEmptiesWithItsScreenAndTheNextScreensCopyTakesIt) {
  Show("First");
  Single* first = Single::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(game.FindObject("Watcher")->components().size(), 1u);  // the copy removed itself
  Show("Second");
  ASSERT_NE(Single::instance, nullptr);
  // The holder's object is checked, not whether the pointer differs from first: that component is
  // gone, and its address could be used again.
  EXPECT_EQ(&Single::instance->node(), game.activeScreen()->root().Find("Watcher"));
}

TEST(InstanceSlot, ReadsEmptyOnceTheEngineHasEnded) {
  engine::ComponentRegistry registry;
  registry.Add<Single>("Single");
  registry.Add<Persistent>("Persistent");
  registry.Add<Recorder>("Recorder").Handler("Go", &Recorder::Go);
  engine::SilentAudio audio;
  {
    engine::Engine game({KOVRA_SOURCE_DIR "/tests/engine/assets", 1440, 2560}, registry, audio);
    game.LoadScene("Second");
    game.Frame(1.0 / 60);
    EXPECT_NE(Single::instance, nullptr);
  }
  EXPECT_EQ(Single::instance, nullptr);
  // A persistent component survives screens but not the engine, so its slot empties here as well.
  EXPECT_EQ(Persistent::instance, nullptr);
}

// Exposes Serve publicly, so the test can call it from outside the class.
class Ping : public engine::HookSlot<Ping> {
 public:
  using engine::HookSlot<Ping>::Serve;
};

TEST(HookSlot, HoldsTheLatestServerAndEmptiesOnlyWhenThatOneEnds) {
  EXPECT_EQ(Ping::current(), nullptr);
  // Held by pointer so that it can end while the later server is still alive, which scope order
  // alone would not allow.
  auto first = std::make_unique<Ping>();
  first->Serve();
  EXPECT_EQ(Ping::current(), first.get());
  {
    Ping second;
    second.Serve();
    EXPECT_EQ(Ping::current(), &second);
    first.reset();  // an earlier server ending leaves the later one in place
    EXPECT_EQ(Ping::current(), &second);
  }
  // The slot does not fall back to an earlier server: once the latest one ends, it is empty.
  EXPECT_EQ(Ping::current(), nullptr);
}

TEST_F(EngineTest, ButtonsCallTheHandlerOfTheirNearestComponentByNameOrByPosition) {
  Show("First");
  EXPECT_TRUE(game.TapByName("BtnGo"));
  EXPECT_TRUE(game.TapAt({720, 1280}));  // the button's centre
  EXPECT_FALSE(game.TapAt({10, 10}));    // nothing there catches taps
  EXPECT_FALSE(game.TapByName("Nowhere"));
  // One call by name and one by position; the two taps that hit nothing add none.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "BtnGo go"), 2);
}

TEST_F(EngineTest, AButtonShowsPressedWhileHeldAndActsOnlyOnAReleaseOverIt) {
  Show("First");
  const engine::Node* button = game.FindObject("BtnGo");
  // Builds a fresh draw list at each call, because a list already built would not show a later
  // press. It relies on the button being the first thing drawn.
  const auto buttonColour = [&] {
    engine::DrawList list;
    game.BuildDrawList(list);
    return list.commands.at(0).color;
  };
  const engine::Color normal = buttonColour();
  const auto goes = [&] { return std::count(Log().begin(), Log().end(), "BtnGo go"); };
  const engine::Vec2 centre{720, 1280};
  const engine::Vec2 off{10, 10};

  const std::uint64_t before = engine::LookRevision();
  game.PressAt(centre);
  EXPECT_EQ(engine::PressedNode(), button);
  EXPECT_NE(engine::LookRevision(), before) << "the pressed look is a change to draw";
  // Pressed means darker: the sum of the three channels drops, whatever the button's own colour
  // is.
  EXPECT_LT(buttonColour().r + buttonColour().g + buttonColour().b, normal.r + normal.g + normal.b);
  EXPECT_EQ(goes(), 0) << "nothing acts on the way down";
  // Sliding off clears the pressed look but not the press itself, so sliding back restores it and
  // the release still acts.
  game.MoveTo(off);
  EXPECT_EQ(engine::PressedNode(), nullptr);
  game.MoveTo(centre);
  EXPECT_EQ(engine::PressedNode(), button);
  EXPECT_TRUE(game.ReleaseAt(centre));
  EXPECT_EQ(goes(), 1);
  EXPECT_EQ(engine::PressedNode(), nullptr);
  EXPECT_TRUE(buttonColour() == normal);

  // Slid off and released elsewhere: called off.
  game.PressAt(centre);
  game.MoveTo(off);
  EXPECT_FALSE(game.ReleaseAt(off));
  // Called off by the back end (the window went to the background).
  game.PressAt(centre);
  game.CancelPress();
  EXPECT_FALSE(game.ReleaseAt(centre));
  // Down on nothing and up on the button: no tap either.
  game.PressAt(off);
  EXPECT_FALSE(game.ReleaseAt(centre));
  // Still the one tap from above: none of the three abandoned presses reached the handler.
  EXPECT_EQ(goes(), 1);
}

TEST_F(EngineTest, HiddenObjectsAreNeitherTappedNorDrawn) {
  Show("First");
  game.FindObject("BtnGo")->SetActive(false);
  EXPECT_FALSE(game.TapByName("BtnGo"));
  engine::DrawList list;
  game.BuildDrawList(list);
  // An empty list also tells that the button is all this screen draws.
  EXPECT_TRUE(list.commands.empty());
}

TEST_F(EngineTest, TheFirstNoticeStaysOnTopOfEveryScreenAndLetsTapsThrough) {
  Show("First");
  game.ShowNotice("Progress cannot be saved.\nthe disk is full");
  game.ShowNotice("a second failure");
  Show("Second");
  EXPECT_EQ(game.notice(), "Progress cannot be saved.\nthe disk is full");
  engine::DrawList list;
  game.BuildDrawList(list);
  ASSERT_FALSE(list.commands.empty());
  // Commands are drawn in list order, so the last one lies on top of everything else.
  const engine::DrawCommand& last = list.commands.back();
  EXPECT_EQ(last.text, "Progress cannot be saved.\nthe disk is full");
  // The top quarter of the screen, which ends at 2560 / 4 = 640.
  EXPECT_LT(last.rect.y, 2560 / 4) << "the band sits at the top of the screen";
  Show("First");
  EXPECT_TRUE(game.TapByName("BtnGo"));
}

TEST_F(EngineTest, TheNoticeFollowsANewScreenSizeAsIfShownAtIt) {
  // Reduces a draw list to plain numbers, box and font size, so that two engines' output can be
  // compared with one equality.
  const auto drawn = [](const engine::Engine& engine) {
    // The parameter named engine does not hide the namespace here, because a name before :: is
    // looked up among namespaces and types only.
    engine::DrawList list;
    engine.BuildDrawList(list);
    std::vector<std::vector<float>> boxes;
    for (const engine::DrawCommand& c : list.commands) {
      boxes.push_back({c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.fontSize});
    }
    return boxes;
  };
  Show("First");
  game.ShowNotice("Progress cannot be saved.");
  game.SetScreenSize(608, 1081);
  // The reference: a second engine that had the small size from the start. The resized one must
  // match it exactly, with no tolerance for rounding.
  engine::Engine fresh{{KOVRA_SOURCE_DIR "/tests/engine/assets", 608, 1081}, registry, audio};
  fresh.LoadScene("First");
  fresh.Frame(1.0 / 60);
  fresh.ShowNotice("Progress cannot be saved.");
  EXPECT_EQ(drawn(game), drawn(fresh));
}

// A component made by code, as the services overlays attach one, lives as a screen's
// do: it wakes at once, starts before the next frame, hears resizes and ends with its
// object.
TEST_F(EngineTest, AComponentAddedByCodeWakesStartsHearsResizesAndEndsWithItsObject) {
  class Resized : public Recorder {
    // Private here, yet still reached: the engine calls it through the base class, where access is
    // checked.
    void OnScreenResize() override { Log().push_back(node().name() + " resized"); }
  };
  Show("First");
  // Drops the hooks logged while First was loading, so the lists below hold the panel's lines
  // alone.
  Log().clear();
  engine::Node& root = game.activeScreen()->root();
  engine::Node* panel = root.AddChild(std::make_unique<engine::Node>("Panel"));
  game.AddComponent(*panel, std::make_unique<Resized>());
  EXPECT_EQ(Log(), (std::vector<std::string>{"Panel awake"}));
  // This resize comes before the component has started and is not passed on; the one after the
  // frame is, which gives the single "resized" line.
  game.SetScreenSize(720, 1280);
  Frame();
  game.SetScreenSize(1440, 2560);
  // RemoveChild hands back ownership and reset destroys the object at once. No "Panel end" line is
  // expected, as destroying it this way does not run OnDestroy; the next resize finds nobody to
  // tell.
  root.RemoveChild(panel).reset();
  game.SetScreenSize(720, 1280);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Panel awake", "Panel start", "Panel resized"}));
}

TEST_F(EngineTest, TemplatesAreBuiltNamedAndWokenUnderTheirParent) {
  Show("First");
  engine::Node& root = game.activeScreen()->root();
  engine::Node* item = game.Instantiate("PfbItem", root, "Item07");
  EXPECT_EQ(item->parent(), &root);
  EXPECT_EQ(game.FindObject("Item07"), item);
  // Awake has already run when Instantiate returns, under the new name; Start waits for the next
  // frame.
  EXPECT_EQ(Log().back(), "Item07 awake");
  Frame();
  EXPECT_EQ(Log().back(), "Item07 start");
}

TEST_F(EngineTest, AMalformedScreenFileIsReportedAndTheOldScreenStays) {
  Show("First");
  Show("Broken");
  Show("Missing");
  EXPECT_EQ(game.activeScreenName(), "First");
  // One message for the malformed file and one for the absent file, in the order they were
  // requested.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Broken.json"), std::string::npos);
  EXPECT_NE(errors[0].find("unknown node type 'sprocket'"), std::string::npos);
  EXPECT_NE(errors[1].find("Missing.json: cannot be opened"), std::string::npos);
}

// Counts once before its first suspension and once per frame after that, without end. The counter
// is held by reference and must outlive the routine.
engine::Task Ticker(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

TEST_F(EngineTest, RoutinesEndWithTheirScreen) {
  Show("First");
  auto* recorder = game.FindObject("BtnGo")->GetComponent<Recorder>();
  int ticks = 0;
  recorder->StartCoroutine(Ticker(ticks));
  Frame();
  // The first tick came from StartCoroutine, which runs the body up to its first wait; the second
  // came from the frame.
  EXPECT_EQ(ticks, 2);
  // The switch happens at the start of this frame, before routines are resumed, so the old
  // screen's routine gets no further tick. The recorder pointer is dead from here on.
  Show("Second");
  Frame();
  EXPECT_EQ(ticks, 2);
}

engine::Task Pause(double seconds) {
  co_await engine::WaitForSeconds{seconds};
}

TEST_F(EngineTest, AStillScreenIsDueAtItsNextTimedRoutineAndPostedWorkWakesIt) {
  int wakes = 0;
  game.SetWakeHandler([&wakes] { ++wakes; });
  game.LoadScene("First");
  EXPECT_EQ(game.SecondsUntilDue(), 0);  // the switch is pending
  Frame();
  // With nothing pending or timed, no frame is due at all and a back end could wait indefinitely.
  EXPECT_EQ(game.SecondsUntilDue(), std::numeric_limits<double>::infinity());
  auto* recorder = game.FindObject("BtnGo")->GetComponent<Recorder>();
  recorder->StartCoroutine(Pause(2));
  recorder->StartCoroutine(Pause(0.5));
  // The earliest of the waiting routines decides: 0.5 s, not 2 s.
  EXPECT_DOUBLE_EQ(game.SecondsUntilDue(), 0.5);
  int ticks = 0;
  const engine::RoutineId everyFrame = recorder->StartCoroutine(Ticker(ticks));
  // A routine waiting for the next frame makes one due at once, so it has to be stopped before the
  // posted work can be observed by itself.
  EXPECT_EQ(game.SecondsUntilDue(), 0);
  recorder->StopCoroutine(everyFrame);
  game.PostToMainThread([] {});
  // The handler was set before the screen load, so a count of 1 also shows that neither the load
  // nor starting routines called it.
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(game.SecondsUntilDue(), 0);
  Frame();
  // The frame ran the posted work and used 1/60 s of the shorter wait, leaving about 0.483 s.
  EXPECT_NEAR(game.SecondsUntilDue(), 0.5 - 1.0 / 60, 1e-9);
}

TEST(ScreenData, AScreenLoadedAgainReusesItsParsedDataAndAnotherScreenIsReadAfresh) {
  TempDir assets;
  std::filesystem::create_directories(assets / "screens");
  const std::string screen = R"({"root": {"name": "Canvas", "children": [{"name": "Mark"}]}})";
  const std::string play = assets.Write("screens/Play.json", screen);
  assets.Write("screens/Menu.json", screen);
  engine::ComponentRegistry registry;
  engine::SilentAudio audio;
  engine::Engine game{{assets.path(), 1440, 2560}, registry, audio};
  std::vector<std::string> errors;
  game.SetScreenErrorHandler([&errors](const std::string& m) { errors.push_back(m); });
  game.LoadScene("Play");
  game.Frame(1.0 / 60);
  // The temporary stream truncates the file, writes and closes at the end of this statement, so
  // the bad text is on disk before the load below.
  std::ofstream(play) << "not json";
  game.LoadScene("Play");  // a new game: the file is not read again
  game.Frame(1.0 / 60);
  EXPECT_TRUE(errors.empty());
  ASSERT_NE(game.FindObject("Mark"), nullptr);
  // Loading another screen replaces the kept data. Play must then be read from disk again, meets
  // the bad text, and leaves Menu showing with one error.
  game.LoadScene("Menu");
  game.Frame(1.0 / 60);
  game.LoadScene("Play");
  game.Frame(1.0 / 60);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(game.activeScreenName(), "Menu");
}

TEST(Widgets, ASwitchNotifiesOnlyRealChanges) {
  engine::Slider slider("Switch");
  std::vector<float> notices;
  slider.onValueChanged = [&](float v) { notices.push_back(v); };
  // The switch starts at 0, so this sets nothing new and sends no notice; neither does the second
  // 1. The tap then turns 1 into 0.
  slider.SetValue(0);
  slider.SetValue(1);
  slider.SetValue(1);
  slider.Tap();
  slider.SetValue(5);  // clamped to the top: a change from 0
  // The last notice carries the clamped value 1, not the 5 that was asked for.
  EXPECT_EQ(notices, (std::vector<float>{1, 0, 1}));
}

TEST(Widgets, TogglesOfOneGroupAreExclusive) {
  engine::Node parent("Group");
  auto* english =
      static_cast<engine::Toggle*>(parent.AddChild(std::make_unique<engine::Toggle>("En")));
  auto* korean =
      static_cast<engine::Toggle*>(parent.AddChild(std::make_unique<engine::Toggle>("Ko")));
  // Exclusion works through this shared name between toggles under one parent; tapping one on
  // turns the other off.
  english->group = korean->group = "lang";
  english->SetIsOn(true);
  korean->Tap();
  EXPECT_FALSE(english->isOn());
  EXPECT_TRUE(korean->isOn());
}

}  // namespace

TEST(ImageDrawing, AFillAmountShowsThatShareOfThePictureFromTheLeft) {
  struct Case {
    const char* picture;
    float fill;
    float width;
    float share;
  };
  // A fill of 0.4 cuts the 200 wide box to 80 and shows 0.4 of the picture; 1.5 is limited to the
  // full width. Without a picture the box is still cut to 80, but the share stays 1, as there is
  // no picture to crop.
  for (const Case c :
       {Case{"star", 0.4f, 80, 0.4f}, Case{"star", 1.5f, 200, 1}, Case{"", 0.4f, 80, 1}}) {
    SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.fill));
    engine::Image image("ImgGauge");
    image.SetSize({200, 50});
    image.picture = c.picture;
    image.fillAmount = c.fill;
    engine::DrawList list;
    engine::AppendTree(list, image);
    ASSERT_EQ(list.commands.size(), 1u);
    // The box is centred on the origin, so its left edge is at -200 / 2 = -100 whatever the fill.
    EXPECT_FLOAT_EQ(list.commands[0].rect.x, -100);  // the left edge stays
    EXPECT_FLOAT_EQ(list.commands[0].rect.w, c.width);
    EXPECT_FLOAT_EQ(list.commands[0].pictureShare, c.share);
  }
}
