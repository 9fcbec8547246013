/*
 * Reads a JSON object of named shape lists and later turns single shapes into outlines in output
 * pixels. Load passes each array element through ParseShape; the parsers report bad data by
 * throwing, and Load rethrows it with the file and picture named. Positions stay fractions until
 * ShapeOutline scales them by the rectangle it is given, so one loaded table serves pictures of
 * different sizes.
 */
#include "sdl/pictures.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/geometry.h"

namespace sdl {
namespace {

using nlohmann::json;
using Kind = PictureShape::Kind;

Kind ParseKind(const std::string& name) {
  static const std::map<std::string, Kind> kinds = {
      {"rect", Kind::kRect}, {"roundrect", Kind::kRoundRect}, {"circle", Kind::kCircle},
      {"star", Kind::kStar}, {"heart", Kind::kHeart},         {"polygon", Kind::kPolygon}};
  auto it = kinds.find(name);
  if (it == kinds.end()) throw std::invalid_argument("unknown shape '" + name + "'");
  return it->second;
}

SDL_FPoint ParsePoint(const json& p) {
  if (!p.is_array() || p.size() != 2) throw std::invalid_argument("a corner must be [x, y]");
  return {p[0].get<float>(), p[1].get<float>()};
}

// "shape" is required, and so is "corners" for a polygon: at() throws when the key is missing. The
// other keys are optional, with value() falling back to the default the struct already holds.
PictureShape ParseShape(const json& data) {
  PictureShape shape;
  shape.kind = ParseKind(data.at("shape").get<std::string>());
  if (data.contains("box")) {
    const auto box = data["box"].get<std::vector<float>>();
    if (box.size() != 4) throw std::invalid_argument("'box' must be [x, y, w, h]");
    shape.box = {box[0], box[1], box[2], box[3]};
  }
  if (data.contains("color")) {
    const engine::Color c = engine::ParseColor(data["color"].get<std::string>());
    shape.color = {c.r, c.g, c.b, c.a};
  }
  shape.radius = data.value("radius", shape.radius);
  shape.points = data.value("points", shape.points);
  shape.inner = data.value("inner", shape.inner);
  if (shape.kind == Kind::kPolygon) {
    for (const json& p : data.at("corners")) shape.corners.push_back(ParsePoint(p));
  }
  return shape;
}

}  // namespace

PictureTable PictureTable::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  PictureTable table;
  // Set before a picture's shapes are parsed, so that the catch block can name it. A JSON syntax
  // error strikes before the loop and is reported with the path alone.
  std::string current;
  try {
    const json data = json::parse(in);
    for (const auto& [name, shapes] : data.items()) {
      current = name;
      auto& list = table.pictures_[name];
      for (const json& shape : shapes) list.push_back(ParseShape(shape));
    }
  } catch (const std::exception& e) {
    const std::string where = current.empty() ? "" : " (picture '" + current + "')";
    throw std::runtime_error(path + where + ": " + e.what());
  }
  return table;
}

// The pointer leads into the table's own map, so it must not be used after the table is gone.
const std::vector<PictureShape>* PictureTable::Find(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

Outline ShapeOutline(const PictureShape& shape, const SDL_FRect& rect) {
  // A box of {0.5, 0.25, 0.5, 0.5} in a rect of {100, 50, 200, 80} becomes {200, 70, 100, 40}; a
  // radius of 0.2 is then 0.2 * 40 = 8 pixels.
  const SDL_FRect box{rect.x + shape.box.x * rect.w, rect.y + shape.box.y * rect.h,
                      shape.box.w * rect.w, shape.box.h * rect.h};
  switch (shape.kind) {
    case Kind::kRect:
      return RoundedRectOutline(box, 0);
    case Kind::kRoundRect:
      return RoundedRectOutline(box, shape.radius * std::min(box.w, box.h));
    case Kind::kCircle:
      return EllipseOutline(box);
    case Kind::kStar:
      return StarOutline(box, shape.points, shape.inner);
    case Kind::kHeart:
      return HeartOutline(box);
    case Kind::kPolygon:
      return PolygonOutline(box, shape.corners);
  }
  return {};
}

}  // namespace sdl
