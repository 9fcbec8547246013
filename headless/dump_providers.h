// Sections the game adds to a headless dump (ClsData, board, PlayState_, ...).
//
// Header-only and free of SDL, so that the game can fill it without linking a
// back end:
//   void RegisterGameDumps(headless::DumpProviders& dumps) {
//     dumps.Add("IsPlayMoving", [] { return ClsPlay::instance ? json(...) : json(); });
//   }
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace headless {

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

}  // namespace headless
