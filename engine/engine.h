// The engine: screens switched by name, persistent objects, the frame loop's
// order, the clock, input, the main-thread queue and the draw list.
//
// One frame (Frame):
//   1. a screen switch asked for during the last frame takes effect: the old
//      screen's components stop their routines and end, the new screen's wake;
//   2. the clock advances;
//   3. components not yet started start;
//   4. every component's Update, in creation order;
//   5. every component's routines, in creation order;
//   6. work posted from other threads runs;
//   7. components that removed themselves are deleted.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/background_tasks.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/draw_list.h"
#include "engine/screen.h"

namespace engine {

struct EngineOptions {
  std::string assetsDir = "assets";
  float screenWidth = 1440;
  float screenHeight = 2560;
};

class Engine {
 public:
  Engine(EngineOptions options, const ComponentRegistry& registry, AudioOutput& audio);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Asks for a switch to the screen of that name at the start of the next frame.
  void LoadScene(const std::string& name);
  // The active screen; nullptr before the first screen has loaded.
  Screen* activeScreen() const { return screen_.get(); }
  std::string activeScreenName() const { return screen_ ? screen_->name() : ""; }
  // Called with the message when a screen cannot be loaded (the old screen stays);
  // without a handler the message goes to the console.
  void SetScreenErrorHandler(std::function<void(const std::string&)> handler);

  // Moves `node` (a root-level object of the active screen) to the objects that
  // live for the whole run.
  void DontDestroyOnLoad(Node& node);
  // Builds a copy of the active screen's template under `parent`; its components
  // wake now and start before their first frame. Throws ScreenDataError.
  Node* Instantiate(const std::string& templateName, Node& parent, const std::string& name = "");
  // Attaches `component`, made by code, to `node`: it wakes now and starts before its
  // first frame, as a screen's components do, and ends with the node.
  Component* AddComponent(Node& node, std::unique_ptr<Component> component);

  // The first object of that name on the active screen, then among the persistent ones.
  Node* FindObject(const std::string& name) const;
  // Likewise, but only a shown object (shown through all its ancestors).
  Node* FindShownObject(const std::string& name) const;
  // The parent of the objects that live for the whole run.
  const Node& persistentRoot() const { return *persistentRoot_; }

  const Clock& clock() const { return clock_; }
  double time() const { return clock_.time; }
  double deltaTime() const { return clock_.deltaTime; }
  void SetTargetFrameRate(int fps) { clock_.targetFrameRate = fps; }
  float screenWidth() const { return options_.screenWidth; }
  float screenHeight() const { return options_.screenHeight; }
  const EngineOptions& options() const { return options_; }
  // A new screen size (a browser page resized or turned): the active screen's root
  // and the notice take it at once, so anchored objects follow its edges, and
  // every started component hears of it (OnScreenResize); later screens are
  // built for it.
  void SetScreenSize(float width, float height);

  // The back key (Escape, Android back), as held during this frame, unless this
  // press was already taken: by the close button it clicked (at the first frame
  // of a press, the topmost shown button marked `closesOnBack`) or by TakeBackKey.
  bool backKeyHeld() const { return backKeyHeld_ && !backPressTaken_; }
  void SetBackKeyHeld(bool held);
  // Ends this press's effect: backKeyHeld() is false until the key is pressed again.
  void TakeBackKey() { backPressTaken_ = backKeyHeld_; }
  // A tap at a point in screen pixels (top-left origin): the topmost shown object
  // that catches taps gets it. Returns whether an object caught it.
  bool TapAt(Vec2 point);
  // A finger or pointer went down at `point`: the control under it shows pressed.
  void PressAt(Vec2 point);
  // It moved while down: the control it went down on shows pressed only while
  // the finger is over it.
  void MoveTo(Vec2 point);
  // It went up: the control it went down on acts when the finger is still over
  // it (sliding off cancels). Returns whether one acted.
  bool ReleaseAt(Vec2 point);
  // Calls off the press in progress: nothing acts.
  void CancelPress();
  // Taps the shown object of that name, as a player would; false when none is shown.
  bool TapByName(const std::string& name);

  // Runs one frame of `deltaTime` seconds; the back ends call it through FrameDriver.
  void Frame(double deltaTime);
  // The app lost or regained the foreground.
  void NotifyPause(bool paused);
  // The app is about to end.
  void NotifyQuit();
  // Asks the back end to end the app after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Hands `work` to the screen thread; safe to call from any thread.
  void PostToMainThread(std::function<void()> work);
  // Called, on the posting thread, after each PostToMainThread: a back end that
  // waits for input wakes to run the work. Set it before any work is posted.
  void SetWakeHandler(std::function<void()> wake) { wake_ = std::move(wake); }
  // Game seconds until a frame may change something without input: 0 while a
  // switch, a start, posted work or a routine waiting for a frame is pending;
  // the time to the next timed routine otherwise; infinity when none waits.
  // Components' Update hooks are not counted: they react to input.
  double SecondsUntilDue() const;
  // Work on worker threads whose completions come back through that queue.
  BackgroundTasks& background() { return background_; }
  // Waits, in wall-clock time, until every background task started so far has
  // ended, then runs the posted work at once; game time does not move.
  void Sync();

  // Shows `text` in a band at the top of every screen for the rest of the run
  // (the text object "TxtNotice"), for a condition the player must know of, such
  // as progress that cannot be saved. The first notice stays; later ones are
  // ignored, so the player is told once.
  void ShowNotice(const std::string& text);
  // The same, with a text that is asked for again at every frame, so that it can
  // follow a language chosen after the notice went up.
  void ShowNotice(std::function<std::string()> text);
  // The notice shown; empty while there is none.
  const std::string& notice() const { return notice_; }

  // What the frame shows.
  void BuildDrawList(DrawList& list) const;
  // Measures texts in the font the back ends draw them in (an estimate when
  // no font of the assets' list is installed).
  const TextMeasure& textMeasure() const { return *textMeasure_; }
  AudioOutput& audio() const { return audio_; }

  // For Component: keeps the creation order of live components.
  void Register(Component& component);
  void Unregister(Component& component);

 private:
  void SwitchScreen();
  // The topmost shown object that catches taps at `point`, or nullptr.
  Node* HitAt(Vec2 point) const;
  // The pressed look on `node` when it is a control, else none.
  static void ShowPressed(const Node* node);
  // The parsed data of the screen file at `path`. Throws ScreenDataError.
  std::shared_ptr<const nlohmann::json> ScreenData(const std::string& path);
  // At the first frame of a press, clicks the topmost shown close button.
  void ServeBackKey();
  void ReportScreenError(const std::string& message);
  // Sizes the notice band, when there is one, for the screen.
  void LayOutNotice();
  // Writes the notice again when its text now reads otherwise.
  void RewriteNotice();
  void EndScreen();
  void Wake(const std::vector<Component*>& created);
  void BindHandlers(Node& root);
  void StartPending();
  void RemoveFlagged();
  void RunPosted();
  template <class Hook>
  void ForEachComponent(const char* hookName, Hook hook);
  void ReportHookFailure(const Component& component, const char* hook, const std::string& what);

  EngineOptions options_;
  const ComponentRegistry& registry_;
  AudioOutput& audio_;
  std::unique_ptr<TextMeasure> textMeasure_;
  Clock clock_;
  std::unique_ptr<Screen> screen_;
  std::string lastScreenPath_;
  std::shared_ptr<const nlohmann::json> lastScreenData_;
  std::unique_ptr<Node> persistentRoot_;
  std::vector<Component*> components_;
  std::string pendingScreen_;
  std::function<void(const std::string&)> screenError_;
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> wake_;
  std::string notice_;
  std::function<std::string()> noticeText_;
  // The notice's band and text, which live as long as the persistent objects.
  Node* noticeBand_ = nullptr;
  Text* noticeLine_ = nullptr;
  bool backKeyHeld_ = false;
  // What the press in progress went down on: compared with later hits, never
  // followed, since it may have ended.
  const Node* pressTarget_ = nullptr;
  // Whether this press has had its first frame, and whether something took it.
  bool backPressSeen_ = false;
  bool backPressTaken_ = false;
  bool quitRequested_ = false;
  // Last: its worker threads are joined before the queue they post to goes.
  BackgroundTasks background_{
      [this](std::function<void()> work) { PostToMainThread(std::move(work)); }};
};

}  // namespace engine
