// A named screen: the tree of objects built from its screen data (its format:
// engine/screen_data.md), and the templates its components instantiate.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace engine {

class ComponentRegistry;

// A screen file that cannot be used: names the file and the problem.
class ScreenDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Screen {
 public:
  // `data`: the screen file's parsed data, whose "templates" the screen builds from.
  Screen(std::string name, std::unique_ptr<Node> root, std::shared_ptr<const nlohmann::json> data);

  const std::string& name() const { return name_; }
  Node& root() const { return *root_; }
  // Template data by name; nullptr when the screen has none of that name.
  const nlohmann::json* Template(const std::string& name) const;
  std::unique_ptr<Node> ReleaseRoot() { return std::move(root_); }

 private:
  std::string name_;
  std::unique_ptr<Node> root_;
  std::shared_ptr<const nlohmann::json> data_;
};

// Reads assets/screens/NAME.json; throws ScreenDataError naming the file.
nlohmann::json ReadScreenFile(const std::string& path);
// The screen data of `text`, read from `path`; throws ScreenDataError naming it.
nlohmann::json ParseScreenData(std::string_view text, const std::string& path);

// One node (and its subtree) built from its data. Components named in the data are
// created and attached but not yet woken; `created` receives them in tree order.
// Throws ScreenDataError with `where` and the problem.
std::unique_ptr<Node> BuildNode(const nlohmann::json& data, const ComponentRegistry& registry,
                                std::vector<class Component*>& created, const std::string& where);

}  // namespace engine
