/*
 * Fills the help pages from the language table and switches between them. One table, kLines, ties
 * each text member to its node name and language row; Awake uses it to find the texts and
 * PlayHelpWrite to fill them, so a new text needs a line there. Every page change goes through
 * ShowOnly.
 */
#include "play_screen/cls_play_help.h"

#include <stdexcept>
#include <string>

#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

// A page text and the row of the language table it shows.
struct HelpLine {
  engine::Text* ClsPlayHelp::*field;
  const char* name;
  std::size_t row;
};

constexpr HelpLine kLines[] = {
    {&ClsPlayHelp::txtH1Desc, "txtH1Desc", 17},     {&ClsPlayHelp::txtH2Desc1, "txtH2Desc1", 18},
    {&ClsPlayHelp::txtH2Desc2, "txtH2Desc2", 19},   {&ClsPlayHelp::txtH3Desc01, "txtH3Desc01", 20},
    {&ClsPlayHelp::txtH3Desc02, "txtH3Desc02", 21}, {&ClsPlayHelp::txtH3Desc03, "txtH3Desc03", 22},
    {&ClsPlayHelp::txtH3Desc1, "txtH3Desc1", 7},    {&ClsPlayHelp::txtH3Desc2, "txtH3Desc2", 8},
    {&ClsPlayHelp::txtH3Desc3, "txtH3Desc3", 9},    {&ClsPlayHelp::txtH3Desc4, "txtH3Desc4", 25},
};

}  // namespace

void ClsPlayHelp::Awake() {
  if (!ClaimInstance()) return;
  ImgHelp1 = FindObject("ImgHelp1");
  ImgHelp2 = FindObject("ImgHelp2");
  ImgHelp3 = FindObject("ImgHelp3");
  for (const HelpLine& line : kLines) this->*line.field = FindObject<engine::Text>(line.name);
}

void ClsPlayHelp::Start() {
  CatchAll("ClsPlayHelp::Start Error=", [&] {
    // If this throws, ShowImg1 is not reached.
    PlayHelpWrite();
    ShowImg1();
  });
}

void ClsPlayHelp::PlayHelpWrite() {
  for (const HelpLine& line : kLines) {
    engine::Text* text = this->*line.field;
    if (!text) throw std::runtime_error(std::string("no text '") + line.name + "'");
    // A table that is too short throws here: row 25 needs at least 26 rows. Texts written before
    // the throw keep their new words.
    text->text = ClsData::G_Lang_S.at(line.row);
  }
}

void ClsPlayHelp::ShowImg1() {
  ShowOnly(ImgHelp1);
}

void ClsPlayHelp::ShowImg2() {
  ShowOnly(ImgHelp2);
}

void ClsPlayHelp::ShowImg3() {
  ShowOnly(ImgHelp3);
}

void ClsPlayHelp::ShowOnly(const engine::Node* page) {
  for (engine::Node* each : {ImgHelp1, ImgHelp2, ImgHelp3}) {
    // A null `page` matches no found page, so all of them are hidden.
    if (each) each->SetActive(each == page);
  }
}
