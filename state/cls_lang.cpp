/*
 * Holds the texts in two fixed tables of equal length and copies one of them into the shared
 * ClsData.G_Lang_S. LoadLangData sizes the shared table and SetL fills it, so the sizing has to
 * come first. Because rows are copied, a change of LangSelect shows in the shared table only after
 * another fill.
 */
#include "state/cls_lang.h"

#include <stdexcept>

#include "state/cls_data.h"
#include "state/log_mgr.h"

namespace {

// Rows the screens never show are empty.
constexpr std::array<std::string_view, ClsLang::kRows> kLangE{
    "Score",                                             // 0
    "Top Number",                                        // 1
    "Total Rescued",                                     // 2
    "Cell Remove",                                       // 3
    "Remove same number",                                // 4
    "Cat Add 1.",                                        // 5
    "Gem Add",                                           // 6
    "Click Cell. Cell remove .",                         // 7
    "Click cell. Same number of cells are removed.",     // 8
    "Click cell. Cat Add 1.",                            // 9
    "Gem 100 Add",                                       // 10
    "",                                                  // 11
    "",                                                  // 12
    "There is a new version.  Please upgrade.",          // 13
    "There is a new version. Do you want to upgrade?",   // 14
    "",                                                  // 15
    "",                                                  // 16
    "* Tap Tile to make the number +1.",                 // 17
    "* Match 3 Numbers. Merged and number +1.",          // 18
    "--",                                                // 19
    "* You can use 3 items during game.",                // 20
    "* Items can be used up to 2 times for each Play.",  // 21
    "* Items can watch and acquire ads.",                // 22
    "",                                                  // 23
    "",                                                  // 24
    "You can UnDo using 50 gems.",                       // 25
};

// Row n must hold the same message as row n of kLangE, since the row number is the only key.
// Dropping a row in the middle still compiles: without row 11, the upgrade text of row 13 would
// land in row 12 and the last row would become empty. Unused rows therefore stay as empty strings.
constexpr std::array<std::string_view, ClsLang::kRows> kLangK{
    "점수",                                                      // 0
    "최고숫자",                                                  // 1
    "전체 구출동물수",                                           // 2
    "Cell 삭제",                                                 // 3
    "같은 숫자 삭제",                                            // 4
    "Cat Add 1",                                                 // 5
    "보석 획득",                                                 // 6
    "Cell을 Click하면 Cell이 제거됩니다.",                       // 7
    "Cell을 Click하면 Cell과 같는 숫자의 Cell들이 제거됩니다.",  // 8
    "Cell을 Click하면 고양이가 +1 됩니다",                       // 9
    "보석을 100개 획득합니다.",                                  // 10
    "",                                                          // 11
    "",                                                          // 12
    "새로운 버전이 있습니다. 업그레이드 하십시오.",              // 13
    "새로운 버전이 있습니다. 업그레이드 하시겠습니까?",          // 14
    "",                                                          // 15
    "",                                                          // 16
    "* Tile을 Tap하면 숫자가 +1 됩니다.",                        // 17
    "* 같은숫자가 3개이상 매치되면 머지되며 숫자+1.",            // 18
    "--",                                                        // 19
    "* 게임중에는 3가지의 Item을 사용할수있습니다.",             // 20
    "* Item은 매 Play시마다 2번씩 사용할수 있습니다.",           // 21
    "* Item은 광고를 시청하고 획득할수있습니다.",                // 22
    "",                                                          // 23
    "",                                                          // 24
    "보석을 50개 사용하여 UnDo를 할수있습니다.",                 // 25
};

}  // namespace

const std::array<std::string_view, ClsLang::kRows>& ClsLang::Lang_E() {
  return kLangE;
}

const std::array<std::string_view, ClsLang::kRows>& ClsLang::Lang_K() {
  return kLangK;
}

// The assign gives the table exactly as many rows as SetL writes and discards the old texts. It
// runs outside CatchAll, so a failed allocation here reaches the caller, while a failure inside
// SetL is logged.
void ClsLang::LoadLangData() {
  ClsData::G_Lang_S.assign(Lang_K().size(), std::string());
  SetL();
}

// Needs a table that already has all its rows. With only 10 rows, rows 0 to 9 would be written,
// at(10) would throw, and CatchAll would log that and skip the rest.
void ClsLang::SetL() {
  CatchAll("ClsLang::LoadLangData Error=", [] {
    const auto& table = ClsData::PlaySetting.LangSelect == 1 ? Lang_K() : Lang_E();
    for (std::size_t row = 0; row < table.size(); ++row) ClsData::G_Lang_S.at(row) = table[row];
  });
}
