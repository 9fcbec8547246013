// The browser page's cut-down font (KOVRA_PAGE_FONT, built as the page builds it)
// holds every character the game can show: the sign-in keys' letters, which are
// all a player name may hold, and every text of the game's screens in both
// languages. A character outside it still draws, as the font's box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>
#include <vector>

#include "engine/text_fit.h"
#include "platform/player_names.h"
#include "support/board_fixture.h"

namespace {

// The play screen fixture's options and clean state, for a harness of the test's own.
struct GameBoot : PlayScreenTest {
  using PlayScreenTest::Options;
  using PlayScreenTest::ResetState;
};

void AddCharacters(std::string_view text, std::set<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = engine::NextCodePoint(text, i);
    if (c > U' ') out.insert(c);
  }
}

void CollectTexts(const engine::Node& node, std::set<char32_t>& out) {
  if (const auto* text = dynamic_cast<const engine::Text*>(&node))
    AddCharacters(text->text.get(), out);
  for (const auto& child : node.children()) CollectTexts(*child, out);
}

// Every character on the game's screens, shown or not, once each has started.
std::set<char32_t> ScreenCharacters(int language) {
  RecordingAudio audio;
  headless::HarnessOptions options = GameBoot::Options(audio);
  options.systemLanguage = language ? "ko" : "en";
  headless::HeadlessHarness game(RegisterGameComponents, options);
  GameBoot::ResetState();
  std::set<char32_t> found;
  for (const char* screen : {"Logo", "GameMenu", "GamePlay"}) {
    ClsData::PlaySetting.LangSelect = language;
    game.LoadScreen(screen);
    game.RunFor(2.0);
    CollectTexts(game.engine().activeScreen()->root(), found);
    CollectTexts(game.engine().persistentRoot(), found);
  }
  return found;
}

class PageFont : public ::testing::Test {
 protected:
  PageFont() {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, KOVRA_PAGE_FONT, 0, &face_), 0) << KOVRA_PAGE_FONT;
  }
  ~PageFont() override {
    if (face_) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }

  // The characters of `wanted` that the font has no glyph for, as UTF-32 numbers.
  std::vector<unsigned> Missing(const std::set<char32_t>& wanted) const {
    std::vector<unsigned> missing;
    for (const char32_t c : wanted) {
      if (FT_Get_Char_Index(face_, c) == 0) missing.push_back(static_cast<unsigned>(c));
    }
    return missing;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(PageFont, HoldsEveryLetterOfAPlayerNameAndTheNameFieldsCursor) {
  std::set<char32_t> letters;
  AddCharacters(platform::kPlayerNameLetters, letters);
  AddCharacters("_", letters);
  EXPECT_THAT(Missing(letters), ::testing::IsEmpty());
}

TEST_F(PageFont, HoldsEveryCharacterOfTheScreensInBothLanguages) {
  for (const int language : {0, 1}) {
    const std::set<char32_t> shown = ScreenCharacters(language);
    EXPECT_GT(shown.size(), 20u) << "no texts found in language " << language;
    EXPECT_THAT(Missing(shown), ::testing::IsEmpty()) << "language " << language;
  }
}

TEST_F(PageFont, DrawsACharacterOutsideTheCutAsTheFontsBox) {
  // A Hangul syllable no text of the game uses, as a name from elsewhere could hold.
  const std::string outside = "똠";
  std::set<char32_t> character;
  AddCharacters(outside, character);
  ASSERT_THAT(Missing(character), ::testing::SizeIs(1));
  EXPECT_TRUE(engine::OpenFontMeasure(KOVRA_PAGE_FONT)->Line(outside, 60).hasInk);
}

}  // namespace
