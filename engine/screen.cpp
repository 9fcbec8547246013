/*
 * Turns screen JSON into a tree of nodes with their components attached. ReadScreenFile loads the
 * text and hands it to ParseScreenData, which checks the limits and the top-level shape; BuildNode
 * then takes one node's object, and Build calls itself for the children. Each level passes down a
 * Place on its stack, so that a failure deep in the tree can name its path. Nodes own their
 * components, while the caller's `created` list collects plain pointers to them.
 */
#include "engine/screen.h"

#include <limits>
#include <string_view>
#include <type_traits>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/json_bounds.h"
#include "engine/palette.h"
#include "platform/files.h"

namespace engine {
namespace {

using nlohmann::json;

// Where a node sits in its file: its name and its parent's place. A chain, so
// that no node copies the names above it; the text is made only for an error.
struct Place {
  // Points into the caller's stack frame, and `name` may view a string there, so a Place is good
  // only during the build call that made it.
  const Place* parent;
  std::string_view name;  // the outermost: the file or the template
};

// A name as an error message shows it: a screen file may hold long ones.
constexpr std::size_t kShownNameBytes = 64;

// Goes up to the outermost place first, so names come out from the top down, as in
// "main.json/Popup/Close". The outermost name is shown whole; the cut applies to the names below
// it.
std::string Describe(const Place& place) {
  if (!place.parent) return std::string(place.name);
  std::string name(place.name.substr(0, kShownNameBytes));
  if (place.name.size() > kShownNameBytes) name += "...";
  return Describe(*place.parent) + "/" + name;
}

[[noreturn]] void Fail(const Place& where, const std::string& problem) {
  throw ScreenDataError(Describe(where) + ": " + problem);
}

// A number of the screen data as T: one outside T's range is an error, never a
// wrapped or undefined value.
template <class T>
T ToNumber(const json& value, const char* key, const Place& where) {
  if (!value.is_number()) Fail(where, std::string("'") + key + "' must be a number");
  const double number = value.get<double>();
  // The test is negated so that a NaN fails too, and uses lowest() because min() of a float type
  // is its smallest positive value. For an int, 3000000000 is refused as it exceeds 2147483647,
  // while 60.9 passes and the cast drops the fraction to give 60. The check must come before the
  // cast, which is undefined for a value out of range.
  if (!(number >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
        number <= static_cast<double>(std::numeric_limits<T>::max()))) {
    Fail(where, std::string("'") + key + "' is out of range");
  }
  return static_cast<T>(number);
}

Vec2 ReadVec2(const json& data, const char* key, Vec2 fallback, const Place& where) {
  // Using [] with a missing key on a const json is undefined, so contains() comes first.
  if (!data.contains(key)) return fallback;
  const json& v = data[key];
  // One number serves both axes: "scale": 2 gives {2, 2}.
  if (v.is_number()) return {ToNumber<float>(v, key, where), ToNumber<float>(v, key, where)};
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    return {ToNumber<float>(v[0], key, where), ToNumber<float>(v[1], key, where)};
  }
  Fail(where, std::string("'") + key + "' must be a number or [x, y]");
}

template <class T>
T Read(const json& data, const char* key, T fallback, const Place& where) {
  // Only an absent key takes the fallback; an explicit null goes on to the type check and fails
  // there.
  if (!data.contains(key)) return fallback;
  // bool is arithmetic in C++, but a JSON true is not a number, so it has to take the get()
  // branch.
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    return ToNumber<T>(data[key], key, where);
  } else {
    try {
      return data[key].get<T>();
    } catch (const json::exception&) {
      Fail(where, std::string("'") + key + "' has the wrong type");
    }
  }
}

Color ReadColor(const json& data, const char* key, Color fallback, const Place& where) {
  if (!data.contains(key)) return fallback;
  try {
    // A value that is not a string throws ScreenDataError, a runtime_error, which passes this
    // catch with its message intact. Only the invalid_argument of a colour that cannot be resolved
    // is turned into an error with its place.
    return ResolveColor(Read<std::string>(data, key, "", where));
  } catch (const std::invalid_argument& e) {
    Fail(where, e.what());
  }
}

std::unique_ptr<Node> MakeNode(const std::string& type, const std::string& name,
                               const Place& where) {
  if (type == "node") return std::make_unique<Node>(name);
  if (type == "panel") return std::make_unique<Panel>(name);
  if (type == "image") return std::make_unique<Image>(name);
  if (type == "text") return std::make_unique<Text>(name);
  if (type == "button") return std::make_unique<Button>(name);
  if (type == "slider") return std::make_unique<Slider>(name);
  if (type == "toggle") return std::make_unique<Toggle>(name);
  Fail(where, "unknown node type '" + type + "'");
}

// The image's current values are the fallbacks, so a key left out keeps what the constructor set:
// a panel without "color" stays transparent.
void ReadImageLook(Image& image, const json& data, const Place& where) {
  image.color = ReadColor(data, "color", image.color, where);
  image.picture = Read<std::string>(data, "picture", image.picture, where);
  image.fillAmount = Read<float>(data, "fillAmount", image.fillAmount, where);
  image.cornerRadius = Read<float>(data, "radius", image.cornerRadius, where);
  image.catchesTaps = Read<bool>(data, "catchTaps", image.catchesTaps, where);
}

TextAlign ReadAlign(const json& data, const Place& where) {
  const std::string align = Read<std::string>(data, "align", "centre", where);
  if (align == "centre" || align == "center") return TextAlign::kCentre;
  if (align == "left") return TextAlign::kLeft;
  if (align == "right") return TextAlign::kRight;
  Fail(where, "unknown alignment '" + align + "'");
}

void ReadLook(Node& node, const json& data, const Place& where) {
  if (auto* text = dynamic_cast<Text*>(&node)) {
    text->text = Read<std::string>(data, "text", "", where);
    text->fontSize = Read<int>(data, "fontSize", text->fontSize, where);
    text->color = ReadColor(data, "color", text->color, where);
    text->align = ReadAlign(data, where);
    text->shadow = ReadColor(data, "shadow", text->shadow, where);
    return;
  }
  // Buttons, sliders and toggles are Images too: they take the image keys first and then their
  // own. A plain Node has no look to read and leaves here.
  auto* image = dynamic_cast<Image*>(&node);
  if (!image) return;
  ReadImageLook(*image, data, where);
  if (auto* button = dynamic_cast<Button*>(&node)) {
    const json handlers = data.value("onClick", json::array());
    // A single value is wrapped into a list of one, so "Shop.Open" and ["Shop.Open"] give the same
    // handler names. Without the key the list is empty.
    for (const json& h : handlers.is_array() ? handlers : json::array({handlers})) {
      if (!h.is_string()) Fail(where, "'onClick' must name handlers as \"Class.Method\"");
      button->handlerNames.push_back(h.get<std::string>());
    }
    button->closesOnBack = Read<bool>(data, "back", false, where);
  } else if (auto* slider = dynamic_cast<Slider*>(&node)) {
    slider->minValue = Read<float>(data, "min", 0, where);
    slider->maxValue = Read<float>(data, "max", 1, where);
    // The minimum is read first because it is the fallback here: "min": 2 without "value" sets 2.
    slider->SetValue(Read<float>(data, "value", slider->minValue, where));
  } else if (auto* toggle = dynamic_cast<Toggle*>(&node)) {
    toggle->group = Read<std::string>(data, "group", "", where);
    toggle->SetIsOn(Read<bool>(data, "isOn", false, where));
  }
}

void AttachComponents(Node& node, const json& data, const ComponentRegistry& registry,
                      std::vector<Component*>& created, const Place& where) {
  if (!data.contains("components")) return;
  if (!data["components"].is_array()) Fail(where, "'components' must be a list");
  for (const json& entry : data["components"]) {
    // An entry is either a bare type name or an object with "type" and optional "props"; anything
    // else becomes an empty name and goes through the same lookup.
    const bool hasProps = entry.is_object();
    const std::string type = hasProps ? Read<std::string>(entry, "type", "", where)
                                      : (entry.is_string() ? entry.get<std::string>() : "");
    if (!registry.Knows(type)) Fail(where, "unknown component '" + type + "'");
    auto component = registry.Create(type);
    if (hasProps) component->SetProps(entry.value("props", json::object()));
    // The node takes ownership, so the pointer kept in `created` is good only while the node keeps
    // the component.
    created.push_back(node.AddComponent(std::move(component)));
  }
}

}  // namespace

Screen::Screen(std::string name, std::unique_ptr<Node> root,
               std::shared_ptr<const nlohmann::json> data)
    : name_(std::move(name)), root_(std::move(root)), data_(std::move(data)) {}

// The result points into the shared screen data, so it must not outlive the last owner of that
// data. The constructor needs a non-null `data`, which is dereferenced here unchecked.
const nlohmann::json* Screen::Template(const std::string& name) const {
  const auto templates = data_->find("templates");
  if (templates == data_->end() || !templates->is_object()) return nullptr;
  const auto it = templates->find(name);
  return it == templates->end() ? nullptr : &*it;
}

nlohmann::json ReadScreenFile(const std::string& path) {
  std::string text;
  try {
    // Read only up to the bound: a file larger than that is refused unread.
    const platform::Bytes bytes = platform::ReadAllBytes(path, kLargeJson.maxBytes);
    text.assign(bytes.begin(), bytes.end());
  } catch (const std::runtime_error& e) {
    throw ScreenDataError(path + ": cannot be opened (" + e.what() + ")");
  }
  // Parsing stays outside the try: its ScreenDataError is a runtime_error as well and would be
  // reported as a file that cannot be opened.
  return ParseScreenData(text, path);
}

nlohmann::json ParseScreenData(std::string_view text, const std::string& path) {
  try {
    // Works on the raw text, so that a file over the limits is refused before the parser builds a
    // tree from it.
    CheckJsonBounds(text, kLargeJson);
  } catch (const std::runtime_error& e) {
    throw ScreenDataError(path + ": " + e.what());
  }
  try {
    // Initialised with "=", since braces could wrap the parsed value in a one-element array.
    json data = json::parse(text);
    // The order matters: on this non-const json, [] would throw for a value such as a list and
    // insert a null for a missing key. The ScreenDataError thrown here is not a json::exception,
    // so the catch below leaves it alone.
    if (!data.is_object() || !data.contains("root") || !data["root"].is_object()) {
      throw ScreenDataError(path + ": needs an object with a 'root' node");
    }
    if (data.contains("templates") && !data["templates"].is_object()) {
      throw ScreenDataError(path + ": 'templates' must be an object of named nodes");
    }
    return data;
  } catch (const json::exception& e) {
    // A number past a double's range is an out_of_range of the parser, not a parse_error.
    throw ScreenDataError(path + ": not valid JSON (" + e.what() + ")");
  }
}

namespace {

// Builds depth first, adding a node's own components to `created` before those of its children: a
// root with A whose two children have B and C gives A, B, C. When this throws, unwinding destroys
// the unfinished nodes with their components, so pointers already in `created` must not be used.
std::unique_ptr<Node> Build(const json& data, const ComponentRegistry& registry,
                            std::vector<Component*>& created, const Place& parent) {
  if (!data.is_object()) Fail(parent, "a node must be an object");
  // Errors about the name itself are reported at the parent, as this node has no place yet.
  const std::string name = Read<std::string>(data, "name", "", parent);
  // The placeholder is for messages only; the node keeps its empty name. `here` views `name`,
  // which therefore has to live until the children are built.
  const Place here{&parent, name.empty() ? std::string_view("(unnamed)") : std::string_view(name)};
  auto node = MakeNode(Read<std::string>(data, "type", "node", here), name, here);
  node->SetLocalPosition(ReadVec2(data, "pos", {0, 0}, here));
  node->SetDataScale(ReadVec2(data, "scale", {1, 1}, here));
  // Read before fillParent is set, so the fallback is the node's own default size and not a
  // parent's box.
  node->SetSize(ReadVec2(data, "size", node->size(), here));
  node->SetAnchor(ReadVec2(data, "anchor", {0, 0}, here));
  node->SetPivot(ReadVec2(data, "pivot", {0, 0}, here));
  node->SetFillsParent(Read<bool>(data, "fillParent", false, here));
  node->SetOpacity(Read<float>(data, "opacity", 1, here));
  node->SetActive(Read<bool>(data, "active", true, here));
  ReadLook(*node, data, here);
  AttachComponents(*node, data, registry, created, here);
  if (data.contains("children")) {
    if (!data["children"].is_array()) Fail(here, "'children' must be a list");
    for (const json& child : data["children"]) {
      // A child joins the tree only once its whole subtree is built, so while it is being read it
      // has no parent.
      node->AddChild(Build(child, registry, created, here));
    }
  }
  return node;
}

}  // namespace

// `where` becomes the outermost place, whose null parent ends the path in error messages.
std::unique_ptr<Node> BuildNode(const json& data, const ComponentRegistry& registry,
                                std::vector<Component*>& created, const std::string& where) {
  return Build(data, registry, created, Place{nullptr, where});
}

}  // namespace engine
