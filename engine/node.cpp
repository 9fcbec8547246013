/*
 * Places a tree of nodes on the screen and turns the active ones into draw commands, a parent
 * before its children. Positions, scales and filled sizes are worked out on demand by walking up
 * through the parents, so moving a parent needs no update below it. Widgets take input through
 * Click, SetValue and SetIsOn. Changes to the tree and to the pressed node move the look revision
 * on, which tells the window that its picture is out of date.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/draw_list.h"

namespace engine {
namespace {

DrawCommand RectCommand(Rect rect, Color color, const std::string& picture, float radius) {
  DrawCommand cmd;
  cmd.rect = rect;
  cmd.color = color;
  cmd.picture = picture;
  cmd.cornerRadius = radius;
  return cmd;
}

}  // namespace

Node::Node(std::string name, NodeKind kind) : name_(std::move(name)), kind_(kind) {
  MarkLookChanged();
}

namespace {

const Node* pressedNode = nullptr;

// The pressed look: the colour a quarter darker.
Color PressedColor(Color c) {
  // The product is computed as int, so it cannot overflow a byte: 200 gives 150. Alpha stays as it
  // is.
  const auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 3 / 4); };
  return {darker(c.r), darker(c.g), darker(c.b), c.a};
}

}  // namespace

const Node* PressedNode() {
  return pressedNode;
}

// Remembers the node without owning it; nullptr means that none is pressed.
void SetPressedNode(const Node* node) {
  if (node == pressedNode) return;
  pressedNode = node;
  MarkLookChanged();
}

Node::~Node() {
  // Forgets this node, so that a later one at the same address does not appear pressed.
  if (pressedNode == this) pressedNode = nullptr;
  // Components go first: they may still look at their children while ending.
  components_.clear();
  children_.clear();
  MarkLookChanged();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

Vec2 Node::size() const {
  if (!fillsParent_ || !parent_) return size_;
  const Vec2 room = parent_->size();
  // Divides by the node's own scale so that the scaled box matches the parent's: room of 800 at
  // scale 2 gives 400. A scale of 0 gives 0 instead of a division by zero.
  return {localScale_.x == 0 ? 0 : room.x / localScale_.x,
          localScale_.y == 0 ? 0 : room.y / localScale_.y};
}

Vec2 Node::WorldPosition() const {
  if (!parent_) return localPosition_;
  // A filling node shares its parent's centre; its anchor, pivot and local position are ignored.
  if (fillsParent_) return parent_->WorldPosition();
  // Positions are centres, and anchors count from the parent's centre in half sizes: in a parent
  // 800 wide, an anchor x of 1 lies 400 to the right, on the edge. The pivot works the same way
  // within the node, so a pivot x of 1 puts the node's right edge on that point.
  const Vec2 anchorOffset = anchor_ * parent_->size() * 0.5f;
  const Vec2 pivotPoint =
      parent_->WorldPosition() + (anchorOffset + localPosition_) * parent_->WorldScale();
  return pivotPoint - pivot_ * size() * WorldScale() * 0.5f;
}

Vec2 Node::WorldScale() const {
  return parent_ ? parent_->WorldScale() * localScale_ : localScale_;
}

Rect Node::ScreenRect(Vec2 screenCentre) const {
  const Vec2 pos = WorldPosition();
  const Vec2 scale = WorldScale();
  const Vec2 unscaled = size();
  const float w = unscaled.x * scale.x;
  const float h = unscaled.y * scale.y;
  // World y points up and screen y down, hence the minus. With the screen centre at (400, 300), a
  // 200 by 100 node at (100, 50) has its top-left corner at (400, 200).
  return {screenCentre.x + pos.x - w / 2, screenCentre.y - pos.y - h / 2, w, h};
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  MarkLookChanged();
  return children_.back().get();
}

// Looks at direct children only and returns nullptr for others. The caller takes ownership, so
// dropping the result ends the whole subtree.
std::unique_ptr<Node> Node::RemoveChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  MarkLookChanged();
  return owned;
}

// Searches depth first, starting with this node; of several nodes with the same name, the first in
// that order wins.
Node* Node::Find(const std::string& name) {
  if (name_ == name) return this;
  for (auto& child : children_) {
    if (Node* found = child->Find(name)) return found;
  }
  return nullptr;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  component->node_ = this;
  components_.push_back(std::move(component));
  return components_.back().get();
}

void Node::RemoveComponent(Component* component) {
  std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
}

void Node::Draw(DrawList&, Vec2) const {}

void Image::Draw(DrawList& list, Vec2 screenCentre) const {
  if (color.get().a == 0 || fillAmount <= 0) return;
  Rect rect = ScreenRect(screenCentre);
  // A fill above 1 counts as full. The left edge stays put while the width shrinks: 200 pixels at
  // 0.25 leave 50.
  const float share = std::min(fillAmount.get(), 1.0f);
  rect.w *= share;
  const Color shown = this == PressedNode() ? PressedColor(color) : color.get();
  DrawCommand cmd = RectCommand(rect, shown, picture, cornerRadius * WorldScale().x);
  if (!picture.get().empty()) cmd.pictureShare = share;
  list.commands.push_back(std::move(cmd));
}

const TextLayout& Text::Layout(const TextMeasure& measure, Vec2 boxSize) const {
  // The size follows the vertical scale and never drops below one pixel: 12 at scale 1.5 is laid
  // out at 18.
  const int size = std::max(1, static_cast<int>(std::lround(fontSize * WorldScale().y)));
  const LayoutKey& k = layoutKey_;
  // The text is known by its revision, so that an unchanged one is neither copied
  // nor compared every frame.
  if (k.measure != &measure || k.fontSize != size || !(k.box == boxSize) || k.align != align ||
      k.textRevision != text.revision()) {
    layout_ = FitText(measure, text, size, boxSize, align);
    layoutKey_ = {text.revision(), size, boxSize, align, &measure};
  }
  return layout_;
}

void Text::Draw(DrawList& list, Vec2 screenCentre) const {
  if (text.empty() || color.get().a == 0) return;
  DrawCommand cmd;
  cmd.kind = DrawCommand::Kind::kText;
  cmd.rect = ScreenRect(screenCentre);
  cmd.color = color;
  if (list.measure) {
    // Fitting may change both the text and its size, so both are taken from the layout. Without a
    // measure the text goes out unfitted.
    const TextLayout& fitted = Layout(*list.measure, {cmd.rect.w, cmd.rect.h});
    cmd.text = fitted.text;
    cmd.fontSize = static_cast<float>(fitted.fontSize);
  } else {
    cmd.text = text;
    cmd.fontSize = static_cast<float>(fontSize) * WorldScale().y;
  }
  cmd.align = align;
  cmd.shadow = shadow;
  list.commands.push_back(std::move(cmd));
}

void Button::Click() {
  if (!interactable) return;
  // Copy: a handler may rebind the button.
  const auto handlers = onClick;
  // The loop uses only the local copy; handlers added during the click wait for the next one.
  for (const auto& handler : handlers) handler();
}

void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, so they are sorted first; a slider from 10 down to 0
  // takes 12 as 10. An unchanged value raises no callback.
  v = std::clamp(v, std::min<float>(minValue, maxValue), std::max<float>(minValue, maxValue));
  if (v == value_) return;
  Change(value_, v);
  if (onValueChanged) onValueChanged(v);
}

void Slider::Draw(DrawList& list, Vec2 screenCentre) const {
  const Rect track = ScreenRect(screenCentre);
  list.commands.push_back(RectCommand(track, color, picture, track.h / 2));
  const float span = maxValue - minValue;
  const float at = span == 0 ? 0 : (value_ - minValue) / span;
  // The knob is a square of the track's height and travels the width less that height, so it stays
  // inside: halfway along a 200 by 20 track it starts at 90.
  const Rect knob{track.x + at * (track.w - track.h), track.y, track.h, track.h};
  const Color knobColor = at > 0.5f ? Color{90, 200, 120, 255} : Color{235, 235, 235, 255};
  list.commands.push_back(RectCommand(knob, knobColor, "", track.h / 2));
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  if (on && !group.empty() && parent()) {
    for (auto& sibling : parent()->children()) {
      auto* other = dynamic_cast<Toggle*>(sibling.get());
      // Switches the others of the group off first, so their callbacks run before this one's.
      // Those calls pass false and skip this branch, so the recursion ends there. Switching off
      // the last one is allowed and leaves the group with none on.
      if (other && other != this && other->group == group) other->SetIsOn(false);
    }
  }
  Change(isOn_, on);
  if (onValueChanged) onValueChanged(on);
}

void Toggle::Draw(DrawList& list, Vec2 screenCentre) const {
  const Rect box = ScreenRect(screenCentre);
  list.commands.push_back(RectCommand(box, color, picture, cornerRadius));
  if (!isOn_) return;
  // The mark keeps a fifth of the height free on each side: a box 50 high gets a margin of 10 and
  // a mark 30 high.
  const float inset = box.h * 0.2f;
  list.commands.push_back(
      RectCommand({box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset},
                  {60, 160, 90, 255}, "", cornerRadius));
}

namespace {

// Opacity multiplies down the tree: a child at 0.5 under a parent at 0.5 shows at 0.25. An
// inactive node hides its whole subtree.
void AppendShown(DrawList& list, const Node& node, float opacity) {
  if (!node.activeSelf()) return;
  opacity *= std::clamp(node.opacity(), 0.0f, 1.0f);
  const std::size_t first = list.commands.size();
  node.Draw(list, {list.width / 2, list.height / 2});
  if (opacity < 1) {
    // Fades only the commands this node has just added. The children follow after this loop and
    // bring the product themselves, so nothing is faded twice.
    for (std::size_t i = first; i < list.commands.size(); ++i) {
      for (Color* c : {&list.commands[i].color, &list.commands[i].shadow}) {
        c->a = static_cast<std::uint8_t>(std::lround(c->a * opacity));
      }
    }
  }
  for (const auto& child : node.children()) AppendShown(list, *child, opacity);
}

}  // namespace

// Adds to what the list already holds. Nodes above the root are not consulted, neither for their
// active state nor for their opacity.
void AppendTree(DrawList& list, const Node& root) {
  AppendShown(list, root, 1);
}

}  // namespace engine
