// Screen objects: a tree of named nodes, and the widgets that give them a look.
//
// Positions are in screen pixels relative to the parent's centre, y upwards;
// a node's size is its unscaled width and height around its position (around
// its pivot point, when it has one). A node may fill its parent's box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/look_revision.h"
#include "engine/text_fit.h"
#include "engine/watched_text.h"

namespace engine {

class Component;
class Screen;
struct DrawList;

enum class NodeKind { kNode, kPanel, kImage, kText, kButton, kSlider, kToggle };

class Node {
 public:
  explicit Node(std::string name, NodeKind kind = NodeKind::kNode);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  NodeKind kind() const { return kind_; }

  // Shown state of the node itself; it is drawn only while its ancestors are shown too.
  void SetActive(bool active) { Change(active_, active); }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;

  Vec2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) { Change(localPosition_, p); }
  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { Change(localScale_, s); }
  // The scale the screen data gave the node, which a layout made by code can go back to.
  Vec2 dataScale() const { return dataScale_; }
  void SetDataScale(Vec2 s) {
    dataScale_ = s;
    SetLocalScale(s);
  }
  // The unscaled size: the screen data's, or the parent's box when the node fills it.
  Vec2 size() const;
  void SetSize(Vec2 s) { Change(size_, s); }
  // Whether the node's box covers its parent's box, whatever its own size and scale.
  bool fillsParent() const { return fillsParent_; }
  // How opaque the node and everything under it are drawn, 0 to 1.
  float opacity() const { return opacity_; }
  void SetOpacity(float opacity) { Change(opacity_, opacity); }
  void SetFillsParent(bool fills) { Change(fillsParent_, fills); }
  // Where in the parent's box the position counts from: (0, 0) its centre,
  // (-1, -1) its bottom-left corner, (1, 1) its top-right corner.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 a) { Change(anchor_, a); }
  // Which point of its own box the position places, and the node scales around:
  // (0, 0) its centre, (-1, 1) its top-left corner.
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { Change(pivot_, p); }

  // Position of the box's centre and scale on the screen, through every ancestor.
  Vec2 WorldPosition() const;
  Vec2 WorldScale() const;
  // The node's box in screen pixels (top-left origin, y downwards).
  Rect ScreenRect(Vec2 screenCentre) const;

  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* AddChild(std::unique_ptr<Node> child);
  // Detaches a child and hands it over.
  std::unique_ptr<Node> RemoveChild(Node* child);

  // The first node of this name in this subtree (this node included), shown or not.
  Node* Find(const std::string& name);
  template <class T>
  T* FindAs(const std::string& name) {
    return dynamic_cast<T*>(Find(name));
  }

  // Components attached to this node, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // Removes and deletes one component of this node.
  void RemoveComponent(Component* component);

  // Whether a tap on this node stops there (buttons and visible panels and images).
  virtual bool CatchesTaps() const { return false; }
  // Called when a tap lands on this node.
  virtual void Tap() {}
  // Adds this node's own look to the draw list.
  virtual void Draw(DrawList& list, Vec2 screenCentre) const;

 protected:
  // Sets a drawn field, moving the look revision on when its value changes.
  template <class T>
  static void Change(T& field, const T& value) {
    if (Same(field, value)) return;
    field = value;
    MarkLookChanged();
  }

 private:
  template <class T>
  static bool Same(const T& a, const T& b) {
    return a == b;
  }
  // Positions, sizes and scales compare as one word: the same bits are the same
  // look, and a zero turned from +0 to -0 only draws one frame more.
  static bool Same(Vec2 a, Vec2 b) { return WordOf<std::uint64_t>(a) == WordOf<std::uint64_t>(b); }

  std::string name_;
  NodeKind kind_;
  bool active_ = true;
  Vec2 localPosition_;
  Vec2 localScale_{1, 1};
  Vec2 dataScale_{1, 1};
  Vec2 size_{100, 100};
  Vec2 anchor_;
  Vec2 pivot_;
  bool fillsParent_ = false;
  float opacity_ = 1;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The control a finger or pointer holds down, drawn darker until it is released
// or the finger slides off it; nullptr when none. A node that ends lets go.
const Node* PressedNode();
void SetPressedNode(const Node* node);

// A coloured or pictured rectangle. `fillAmount` (0..1) shows that part from the
// left; a picture is cropped to it.
class Image : public Node {
 public:
  explicit Image(std::string name, NodeKind kind = NodeKind::kImage)
      : Node(std::move(name), kind) {}

  Watched<Color> color{Color{255, 255, 255, 255}};
  Watched<std::string> picture;
  Watched<float> fillAmount{1.0f};
  Watched<float> cornerRadius{0.0f};
  bool catchesTaps = true;

  bool CatchesTaps() const override { return catchesTaps && color.get().a > 0; }
  void Draw(DrawList& list, Vec2 screenCentre) const override;
};

// A plain container; drawn only when its colour is not transparent.
class Panel : public Image {
 public:
  explicit Panel(std::string name) : Image(std::move(name), NodeKind::kPanel) {
    color = {0, 0, 0, 0};
  }
};

// A line (or a few lines) of text centred in the node's box.
class Text : public Node {
 public:
  explicit Text(std::string name) : Node(std::move(name), NodeKind::kText) {}

  WatchedText text;
  Watched<int> fontSize{60};
  Watched<Color> color{Color{255, 255, 255, 255}};
  Watched<TextAlign> align{TextAlign::kCentre};
  // A copy drawn below and to the right of the text (transparent: none).
  Watched<Color> shadow{Color{0, 0, 0, 0}};

  // How the text is drawn in a box of `boxSize` screen pixels at this node's scale:
  // shrunk below its font size where it would not fit.
  const TextLayout& Layout(const TextMeasure& measure, Vec2 boxSize) const;
  void Draw(DrawList& list, Vec2 screenCentre) const override;

 private:
  struct LayoutKey {
    std::uint64_t textRevision = 0;
    int fontSize = 0;
    Vec2 box;
    TextAlign align = TextAlign::kCentre;
    const TextMeasure* measure = nullptr;
  };
  // The last layout, kept while the text, its size and its box stay the same.
  mutable LayoutKey layoutKey_;
  mutable TextLayout layout_;
};

// A tapped rectangle that calls its handlers.
class Button : public Image {
 public:
  explicit Button(std::string name) : Image(std::move(name), NodeKind::kButton) {}

  bool interactable = true;
  // The back key clicks it while it is the topmost such button shown: the close
  // button of a popup, help page or overlay.
  bool closesOnBack = false;
  // Called in order on every tap.
  std::vector<std::function<void()>> onClick;
  // Handlers named by the screen data ("Class.Method"), bound when the screen wakes.
  std::vector<std::string> handlerNames;

  bool CatchesTaps() const override { return true; }
  void Tap() override { Click(); }
  // Calls the handlers, as a tap does.
  void Click();
};

// A slider used as a two-position switch: a tap moves it to the other end.
class Slider : public Image {
 public:
  explicit Slider(std::string name) : Image(std::move(name), NodeKind::kSlider) {}

  Watched<float> minValue{0.0f};
  Watched<float> maxValue{1.0f};
  // Called only when the value really changes.
  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);

  bool CatchesTaps() const override { return true; }
  void Tap() override { SetValue(value_ <= minValue ? maxValue : minValue); }
  void Draw(DrawList& list, Vec2 screenCentre) const override;

 private:
  float value_ = 0;
};

// A switch in an exclusive group: turning one on turns the others of its group off.
class Toggle : public Image {
 public:
  explicit Toggle(std::string name) : Image(std::move(name), NodeKind::kToggle) {}

  std::string group;
  // Called only when the state really changes.
  std::function<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);

  bool CatchesTaps() const override { return true; }
  void Tap() override { SetIsOn(true); }
  void Draw(DrawList& list, Vec2 screenCentre) const override;

 private:
  bool isOn_ = false;
};

}  // namespace engine
