// Named sections the game adds to a state dump (ClsData, board, PlayState_, ...).
// Declared here, below the game, so that the game fills it without including a
// back end; the headless back end writes the dump:
//   void RegisterGameDumps(engine::DumpProviders& dumps) {
//     dumps.Add("IsPlayMoving", [] { return ClsPlay::instance ? json(...) : json(); });
//   }
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Returns the section's JSON, or null to leave the section out of this dump.
using DumpProvider = std::function<nlohmann::json()>;

class DumpProviders {
 public:
  struct Entry {
    std::string name;
    DumpProvider provider;
  };

  // Adds a section; a later section of the same name replaces the earlier one.
  void Add(std::string name, DumpProvider provider) {
    std::erase_if(entries_, [&name](const Entry& e) { return e.name == name; });
    entries_.push_back({std::move(name), std::move(provider)});
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
