/*
 * Drives components through their life cycle over two node trees: the current screen's, replaced
 * at a switch, and the persistent one, which outlives it. Building a tree only creates components;
 * `Wake` then attaches them to the engine, and the hook loops walk `components_`, not the trees. A
 * component that is removed is first only flagged and skipped, and `RemoveFlagged` deletes it once
 * the frame's hooks are done. Work from other threads enters through a mutex-guarded queue,
 * drained by `Frame` and `Sync`. Exceptions from hooks are caught one component at a time, so one
 * failure does not stop the others.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

#include "engine/font_list.h"
#include "engine/widgets.h"
#include "platform/system.h"

namespace engine {
namespace {

// The notice band's text size, its lines (a heading and a reason broken over up to
// four more) and the margin around them, in dp.
constexpr float kNoticeTextDp = 13;
constexpr float kNoticeLines = 5;
constexpr float kNoticeMarginDp = 8;

// The measure of the first installed font of the assets' list, else an estimate.
std::unique_ptr<TextMeasure> OpenTextMeasure(const std::string& assetsDir) {
  try {
    // Either call may throw, for the list or for the font; both cases end in the estimate, so the
    // constructor still gets a measure.
    return OpenFontMeasure(FindTextFont(assetsDir + "/fonts.json"));
  } catch (const std::exception&) {
    return EstimatedMeasure();
  }
}

// The nearest component of `className` to `from`: on it or an ancestor first.
Component* NearestComponent(Node& from, const std::string& className,
                            const ComponentRegistry& registry, const Node* screenRoot,
                            const Node* persistentRoot);

// Depth first, a node's own components before its children's. Flagged components are passed over
// because they stay attached until `RemoveFlagged`; hidden nodes are searched like shown ones.
Component* FirstComponentIn(const Node& root, const std::string& className,
                            const ComponentRegistry& registry) {
  for (const auto& c : root.components()) {
    if (!c->removed() && registry.IsA(*c, className)) return c.get();
  }
  for (const auto& child : root.children()) {
    if (Component* found = FirstComponentIn(*child, className, registry)) return found;
  }
  return nullptr;
}

Component* NearestComponent(Node& from, const std::string& className,
                            const ComponentRegistry& registry, const Node* screenRoot,
                            const Node* persistentRoot) {
  for (Node* n = &from; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      if (!c->removed() && registry.IsA(*c, className)) return c.get();
    }
  }
  // With no match among the ancestors, tree order decides, not distance: the whole screen is
  // searched before the persistent objects. The screen root is null before the first screen has
  // loaded.
  for (const Node* root : {screenRoot, persistentRoot}) {
    if (!root) continue;
    if (Component* found = FirstComponentIn(*root, className, registry)) return found;
  }
  return nullptr;
}

Node* FindShown(Node& root, const std::string& name) {
  // A hidden node cuts off its whole subtree, so a match is known to be shown without walking back
  // up its ancestors.
  if (!root.activeSelf()) return nullptr;
  if (root.name() == name) return &root;
  for (const auto& child : root.children()) {
    if (Node* found = FindShown(*child, name)) return found;
  }
  return nullptr;
}

Node* HitTest(Node& node, Vec2 point, Vec2 screenCentre) {
  if (!node.activeSelf()) return nullptr;
  const auto& children = node.children();
  // Last child first, the reverse of the drawing order, so the first hit is the topmost. Where
  // children A and B overlap, B is asked before A, and the node itself only after both.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Node* hit = HitTest(**it, point, screenCentre)) return hit;
  }
  // The rectangle is tested for this node alone: a child reaching outside its parent can still be
  // hit.
  if (node.CatchesTaps() && node.ScreenRect(screenCentre).Contains(point)) return &node;
  return nullptr;
}

// The last shown, usable button marked `closesOnBack` in drawing order: the
// one on top of everything else.
Button* TopmostBackButton(Node& node) {
  if (!node.activeSelf()) return nullptr;
  const auto& children = node.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Button* found = TopmostBackButton(**it)) return found;
  }
  auto* button = dynamic_cast<Button*>(&node);
  return button && button->closesOnBack && button->interactable ? button : nullptr;
}

// Takes in flagged components and those on hidden nodes too. Callers loop over the resulting copy,
// so hooks they run may change the trees' component lists without upsetting the loop.
void CollectComponents(const Node& root, std::vector<Component*>& out) {
  for (const auto& c : root.components()) out.push_back(c.get());
  for (const auto& child : root.children()) CollectComponents(*child, out);
}

}  // namespace

// Members are initialised in the order the class declares them, so `options_` is already filled
// when `textMeasure_` reads the assets directory from it.
Engine::Engine(EngineOptions options, const ComponentRegistry& registry, AudioOutput& audio)
    : options_(std::move(options)),
      registry_(registry),
      audio_(audio),
      textMeasure_(OpenTextMeasure(options_.assetsDir)),
      persistentRoot_(std::make_unique<Node>("(persistent)")) {}

Engine::~Engine() {
  EndScreen();
  std::vector<Component*> persistent;
  CollectComponents(*persistentRoot_, persistent);
  for (Component* c : persistent) c->StopAllCoroutines();
  // Reset here, while the other members still exist. Left to member destruction, the tree would go
  // after `components_`, which is declared later and so destroyed earlier.
  persistentRoot_.reset();
}

void Engine::LoadScene(const std::string& name) {
  // Only the last request before a frame counts: after "A" and then "B", just B is loaded. An
  // empty name withdraws the request.
  pendingScreen_ = name;
}

void Engine::SetScreenErrorHandler(std::function<void(const std::string&)> handler) {
  screenError_ = std::move(handler);
}

void Engine::DontDestroyOnLoad(Node& node) {
  Node* parent = node.parent();
  // A screen's root has no parent and cannot be moved; a node already directly under the
  // persistent root stays where it is.
  if (!parent || parent == persistentRoot_.get()) return;
  persistentRoot_->AddChild(parent->RemoveChild(&node));
}

Node* Engine::Instantiate(const std::string& templateName, Node& parent, const std::string& name) {
  const nlohmann::json* data = screen_ ? screen_->Template(templateName) : nullptr;
  if (!data) throw ScreenDataError(activeScreenName() + ": no template '" + templateName + "'");
  std::vector<Component*> created;
  auto node = BuildNode(*data, registry_, created, activeScreenName() + "/" + templateName);
  if (!name.empty()) node->SetName(name);
  // Placed before its components wake, so that their Awake hooks already see the copy under its
  // parent.
  Node* placed = parent.AddChild(std::move(node));
  BindHandlers(*placed);
  Wake(created);
  return placed;
}

Component* Engine::AddComponent(Node& node, std::unique_ptr<Component> component) {
  Component* added = node.AddComponent(std::move(component));
  Wake({added});
  return added;
}

Node* Engine::FindObject(const std::string& name) const {
  if (screen_) {
    if (Node* found = screen_->root().Find(name)) return found;
  }
  return persistentRoot_->Find(name);
}

Node* Engine::FindShownObject(const std::string& name) const {
  if (screen_) {
    if (Node* found = FindShown(screen_->root(), name)) return found;
  }
  return FindShown(*persistentRoot_, name);
}

Node* Engine::HitAt(Vec2 point) const {
  const Vec2 centre{options_.screenWidth / 2, options_.screenHeight / 2};
  // The persistent objects are asked first because `BuildDrawList` paints them last, over the
  // screen. For a screen of 1440 by 2560 the centre passed on is (720, 1280).
  Node* hit = HitTest(*persistentRoot_, point, centre);
  if (!hit && screen_) hit = HitTest(screen_->root(), point, centre);
  return hit;
}

void Engine::ShowPressed(const Node* node) {
  const bool control =
      node && (node->kind() == NodeKind::kButton || node->kind() == NodeKind::kToggle ||
               node->kind() == NodeKind::kSlider);
  SetPressedNode(control ? node : nullptr);
}

void Engine::PressAt(Vec2 point) {
  pressTarget_ = HitAt(point);
  ShowPressed(pressTarget_);
}

void Engine::MoveTo(Vec2 point) {
  if (!pressTarget_) return;
  // `ShowPressed` reads the node's kind, so it gets the target only after `HitAt` has just met
  // that same address in a live tree.
  ShowPressed(HitAt(point) == pressTarget_ ? pressTarget_ : nullptr);
}

bool Engine::ReleaseAt(Vec2 point) {
  Node* hit = HitAt(point);
  const bool acts = hit && hit == std::exchange(pressTarget_, nullptr);
  SetPressedNode(nullptr);
  if (acts) hit->Tap();
  return acts;
}

void Engine::CancelPress() {
  pressTarget_ = nullptr;
  SetPressedNode(nullptr);
}

bool Engine::TapAt(Vec2 point) {
  Node* hit = HitAt(point);
  if (!hit) return false;
  hit->Tap();
  return true;
}

bool Engine::TapByName(const std::string& name) {
  Node* node = FindShownObject(name);
  if (!node) return false;
  // No hit test is made, so a shown object is tapped even when another one covers it.
  node->Tap();
  return true;
}

void Engine::Frame(double deltaTime) {
  // Comes before the clock advances: the new screen's Awake hooks still read the previous frame's
  // time, its Start hooks the new one.
  if (!pendingScreen_.empty()) SwitchScreen();
  clock_.deltaTime = deltaTime;
  clock_.time += deltaTime;
  ++clock_.frame;
  StartPending();
  ServeBackKey();
  ForEachComponent("Update", [](Component& c) {
    // A component created by an earlier Update in this loop is reached unstarted; it waits for
    // `StartPending` in the next frame.
    if (c.started_) c.Update();
  });
  ForEachComponent("routine", [](Component& c) {
    if (c.routines_) c.routines_->Tick();
  });
  RunPosted();
  // After all hooks and posted work, so that a component flagged during the frame is still a valid
  // object for whatever runs later in it.
  RemoveFlagged();
  RewriteNotice();
}

void Engine::RewriteNotice() {
  if (!noticeText_) return;
  std::string text = noticeText_();
  // An empty text leaves the old one up: `notice_` must not become empty again, since that is how
  // `ShowNotice` tells that none is shown.
  if (text.empty() || text == notice_) return;
  notice_ = std::move(text);
  noticeLine_->text = notice_;
}

void Engine::SetBackKeyHeld(bool held) {
  backKeyHeld_ = held;
  // Only a release resets the flags, so repeated calls with true during one press do not count as
  // new presses.
  if (!held) backPressSeen_ = backPressTaken_ = false;
}

void Engine::ServeBackKey() {
  if (!backKeyHeld_ || backPressSeen_) return;
  // Set even when no button is found: a close button that appears later in the same press is not
  // clicked by it.
  backPressSeen_ = true;
  Button* close = TopmostBackButton(*persistentRoot_);
  if (!close && screen_) close = TopmostBackButton(screen_->root());
  if (!close) return;
  // Set before the click, so that `backKeyHeld()` is already false inside the button's handlers.
  backPressTaken_ = true;
  close->Click();
}

void Engine::NotifyPause(bool paused) {
  // Unlike Update, this also reaches components that have not started yet, and so does the quit
  // hook below.
  ForEachComponent("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyQuit() {
  ForEachComponent("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::PostToMainThread(std::function<void()> work) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(work));
  }
  // Called after the lock is released, so a wake handler can call `SecondsUntilDue`, which takes
  // the same mutex, without a deadlock.
  if (wake_) wake_();
}

double Engine::SecondsUntilDue() const {
  if (!pendingScreen_.empty()) return 0;
  {
    std::lock_guard lock(postedMutex_);
    if (!posted_.empty()) return 0;
  }
  double due = std::numeric_limits<double>::infinity();
  for (const Component* c : components_) {
    if (c->removed_) continue;
    if (!c->started_) return 0;
    if (c->routines_) due = std::min(due, c->routines_->NextDueTime());
  }
  // At time 10, routines due at 12.5 and 11 give 1; one due at 9 gives 0 rather than -1. With no
  // routine waiting the result stays infinite.
  return std::max(0.0, due - clock_.time);
}

void Engine::Sync() {
  // The wait comes first, so that the completions these tasks post are in the queue when it is
  // drained.
  background_.WaitIdle();
  RunPosted();
}

void Engine::ShowNotice(const std::string& text) {
  ShowNotice([text] { return text; });
}

void Engine::ShowNotice(std::function<std::string()> text) {
  // `notice_` doubles as the mark that a notice is up. A text that is empty at first therefore
  // shows nothing and leaves the place free for a later call.
  if (!notice_.empty()) return;
  notice_ = text();
  if (notice_.empty()) return;
  noticeText_ = std::move(text);
  auto band = std::make_unique<Panel>("PanNotice");
  band->color = {40, 0, 0, 220};
  // Lets taps through to the objects the band covers, although persistent objects are hit first.
  band->catchesTaps = false;
  auto line = std::make_unique<Text>("TxtNotice");
  line->text = notice_;
  noticeLine_ = line.get();
  band->AddChild(std::move(line));
  noticeBand_ = persistentRoot_->AddChild(std::move(band));
  LayOutNotice();
}

void Engine::LayOutNotice() {
  if (!noticeBand_) return;
  // Sized in dp, so that the text reads at the same size on every screen: room for
  // the heading and a reason of up to four lines, across the screen but for a margin.
  const float dp = DpPixels(options_.screenWidth);
  const int fontSize = static_cast<int>(std::ceil(kNoticeTextDp * dp));
  // With a dp of 2 pixels and a line skip of 30, the height is 30 * 5 + 2 * 8 * 2 = 182 and the
  // font size 26.
  const float height = textMeasure_->LineSkip(fontSize) * kNoticeLines + 2 * kNoticeMarginDp * dp;
  noticeBand_->SetSize({options_.screenWidth, height});
  // Measured from the screen's centre with y upwards: at a height of 182 on 2560, y is 1189, and
  // half the band above that reaches the top edge at 1280.
  noticeBand_->SetLocalPosition({0, (options_.screenHeight - height) / 2});
  noticeLine_->fontSize = fontSize;
  noticeLine_->SetSize({options_.screenWidth - 2 * kNoticeMarginDp * dp, height});
}

void Engine::BuildDrawList(DrawList& list) const {
  list.width = options_.screenWidth;
  list.height = options_.screenHeight;
  list.commands.clear();
  // Borrowed from the engine, so the list must not be painted after the engine is gone.
  list.measure = textMeasure_.get();
  if (screen_) AppendTree(list, screen_->root());
  AppendTree(list, *persistentRoot_);
}

void Engine::Register(Component& component) {
  components_.push_back(&component);
}

void Engine::Unregister(Component& component) {
  std::erase(components_, &component);
}

void Engine::SwitchScreen() {
  // Emptied before anything can fail: a screen that cannot be loaded is not tried again each
  // frame, and a `LoadScene` made by a hook during the switch is kept for the next frame.
  const std::string name = std::exchange(pendingScreen_, "");
  pressTarget_ = nullptr;
  const std::string path = options_.assetsDir + "/screens/" + name + ".json";
  std::unique_ptr<Node> root;
  std::shared_ptr<const nlohmann::json> data;
  std::vector<Component*> created;
  // The new tree is built in locals while the current screen is untouched, so a failure here can
  // simply return.
  try {
    data = ScreenData(path);
    const auto rootData = data->find("root");
    root =
        BuildNode(rootData == data->end() ? nlohmann::json() : *rootData, registry_, created, path);
  } catch (const std::exception& e) {
    ReportScreenError("cannot load screen '" + name + "': " + e.what());
    return;
  }
  EndScreen();
  // The root fills the screen, so that anchored objects follow its edges.
  root->SetSize({options_.screenWidth, options_.screenHeight});
  screen_ = std::make_unique<Screen>(name, std::move(root), std::move(data));
  // The old screen is gone by now, so an unknown handler is only reported and the new screen still
  // wakes.
  try {
    BindHandlers(screen_->root());
  } catch (const ScreenDataError& e) {
    ReportScreenError(e.what());
  }
  // Last, once `screen_` is set, so that Awake hooks can find the new screen's objects and
  // instantiate its templates.
  Wake(created);
}

void Engine::SetScreenSize(float width, float height) {
  if (width == options_.screenWidth && height == options_.screenHeight) return;
  options_.screenWidth = width;
  options_.screenHeight = height;
  if (screen_) screen_->root().SetSize({width, height});
  LayOutNotice();
  ForEachComponent("OnScreenResize", [](Component& c) {
    // An unstarted component needs no call: its Start comes later and reads the new size.
    if (c.started_) c.OnScreenResize();
  });
}

std::shared_ptr<const nlohmann::json> Engine::ScreenData(const std::string& path) {
  // A screen loaded again (a new game, a return to the menu) reuses the parsed
  // data of the last file read, which its screen holds for its templates anyway.
  if (lastScreenData_ && lastScreenPath_ == path) return lastScreenData_;
  // If the read below throws, `lastScreenPath_` still names the old file; the null data keeps the
  // test above from matching it.
  lastScreenData_.reset();
  lastScreenData_ = std::make_shared<const nlohmann::json>(ReadScreenFile(path));
  lastScreenPath_ = path;
  return lastScreenData_;
}

void Engine::ReportScreenError(const std::string& message) {
  if (screenError_) {
    screenError_(message);
  } else {
    platform::ConsoleWrite(message);
  }
}

void Engine::EndScreen() {
  if (!screen_) return;
  std::vector<Component*> ending;
  CollectComponents(screen_->root(), ending);
  // A pass of its own, so the routines of all these components are stopped before the first
  // OnDestroy runs.
  for (Component* c : ending) c->StopAllCoroutines();
  for (Component* c : ending) {
    try {
      c->OnDestroy();
    } catch (const std::exception& e) {
      ReportHookFailure(*c, "OnDestroy", e.what());
    }
  }
  // The nodes go only after every OnDestroy, so those hooks can still reach other objects of the
  // ending screen.
  screen_.reset();
}

void Engine::Wake(const std::vector<Component*>& created) {
  // All are attached before the first Awake, so a hook can use the other components made with it.
  for (Component* c : created) c->Attach(c->node(), *this);
  for (Component* c : created) {
    // An Awake earlier in this loop may have flagged this one.
    if (c->removed_) continue;
    try {
      c->Awake();
    } catch (const std::exception& e) {
      ReportHookFailure(*c, "Awake", e.what());
    }
  }
}

void Engine::BindHandlers(Node& root) {
  if (auto* button = dynamic_cast<Button*>(&root)) {
    for (const std::string& qualified : button->handlerNames) {
      const ComponentRegistry::Handler* handler = registry_.FindHandler(qualified);
      // Names are resolved when the tree is built, so a wrong one shows at once instead of at the
      // first tap.
      if (!handler) throw ScreenDataError(root.name() + ": unknown handler '" + qualified + "'");
      // "Menu.Open" gives "Menu". The registry joins its keys with a dot, so a name that was found
      // has one. The closure keeps `handler`, so the registry must outlive the buttons.
      const std::string className = qualified.substr(0, qualified.find('.'));
      // The target is looked up at each tap: components come and go with screens.
      button->onClick.push_back([this, button, className, handler] {
        Node* screenRoot = screen_ ? &screen_->root() : nullptr;
        // With no such component anywhere, the tap does nothing.
        if (Component* target = NearestComponent(*button, className, registry_, screenRoot,
                                                 persistentRoot_.get())) {
          (*handler)(*target);
        }
      });
    }
  }
  for (const auto& child : root.children()) BindHandlers(*child);
}

void Engine::StartPending() {
  // The size is read again each round, so components added by a Start hook are started in this
  // same pass.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ || c->removed_) continue;
    // Set before the call, so that a Start that throws is not repeated every frame.
    c->started_ = true;
    try {
      c->Start();
    } catch (const std::exception& e) {
      ReportHookFailure(*c, "Start", e.what());
    }
  }
}

void Engine::RemoveFlagged() {
  // Gathered first, because the hooks and removals below may change `components_`. A component
  // flagged by one of these OnDestroy hooks waits for the next frame.
  std::vector<Component*> flagged;
  for (Component* c : components_) {
    if (c->removed_) flagged.push_back(c);
  }
  for (Component* c : flagged) {
    c->StopAllCoroutines();
    try {
      c->OnDestroy();
    } catch (const std::exception& e) {
      ReportHookFailure(*c, "OnDestroy", e.what());
    }
    c->node().RemoveComponent(c);
  }
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // The swap keeps the lock short and lets the items run without it, so an item may post more
    // work; that work waits for the next drain.
    work.swap(posted_);
  }
  for (auto& item : work) {
    try {
      item();
    } catch (const std::exception& e) {
      platform::ConsoleWrite(std::string("posted work failed: ") + e.what());
    }
  }
}

// A component whose hook throws is reported and stays in the list, so its hook is called again
// next time. Hooks that need a started component test `started_` themselves.
template <class Hook>
void Engine::ForEachComponent(const char* hookName, Hook hook) {
  // Index loop: hooks may create components, which append to the list.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->removed_) continue;
    try {
      hook(*c);
    } catch (const std::exception& e) {
      ReportHookFailure(*c, hookName, e.what());
    }
  }
}

void Engine::ReportHookFailure(const Component& component, const char* hook,
                               const std::string& what) {
  // `typeid` on the reference names the component's actual class, in the compiler's own spelling,
  // which may be mangled.
  platform::ConsoleWrite(std::string(typeid(component).name()) + " " + hook + " failed: " + what);
}

}  // namespace engine
