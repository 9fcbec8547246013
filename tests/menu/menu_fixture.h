// The main menu booted headless from a clean state, with helpers to read its texts
// and popups.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/save_files.h"
#include "support/board_fixture.h"

using Popups = std::vector<std::string>;

class MenuTest : public PlayScreenTest {
 protected:
  MenuTest() { ClsData::SoundSetting = SoundSettingStru(true, true, 100, 100, 2); }

  void OpenMenu() {
    game.LoadScreen("GameMenu");
    audio.calls.clear();
  }

  std::string TextOf(const std::string& name) const {
    const auto* text = game.Find<engine::Text>(name);
    return text ? text->text.get() : "(no text " + name + ")";
  }

  // Everything the error log has written so far.
  static std::string ReadErrorLog() {
    std::ifstream in(ClsData::G_RootPAthpersistentDataPath + "/ErrorLog.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The popups of the menu that are shown, in a fixed order.
  std::vector<std::string> ShownPopups() const {
    std::vector<std::string> shown;
    for (const char* name :
         {"PopUPSetting", "PopUPRanking", "PopUPShop", "PanGameQuitPopUP", "PopUpCloud"}) {
      if (game.IsShown(name)) shown.push_back(name);
    }
    return shown;
  }
};
