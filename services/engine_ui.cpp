/*
 * Builds the sign-in prompt and the leaderboards as engine nodes under one overlay that is kept
 * and reused. Showing either one empties the overlay through FreshOverlay, puts a new card on it,
 * fills the card and then fits it to the screen. In the prompt, key taps go through Type into
 * name_ and ShowName redraws it, until AnswerPrompt hides the overlay and hands the result to the
 * stored handler. The functions at the end join this display to the embedded back end and install
 * that as the game-services client.
 */
#include "services/engine_ui.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "engine/palette.h"
#include "platform/player_names.h"
#include "platform/system.h"
#include "services/embedded_services.h"
#include "services/overlay_fit.h"

namespace services {
namespace {

using engine::Vec2;

// Six columns at kKeyPitch span 5 * 200 = 1000 units, from x = -500 to 500, which centres the key
// grid on the card.
constexpr int kKeyColumns = 6;
// The short side of every control and the distance from one key to the next: a
// thumb's size and gap on every phone, where the reference screen's units are 3.5
// to a dp.
constexpr float kControlSide = 170;
// A control is 170 / 3.5, about 48.6 dp, and 200 - 170 leaves a gap of 30 units, about 8.6 dp,
// between keys.
constexpr float kKeyPitch = 200;

template <class T>
T& Add(engine::Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
  // The parent takes ownership, so the returned reference lasts only as long as the node stays in
  // the tree. The cast relies on AddChild returning the very node it was given.
  auto* node = static_cast<T*>(parent.AddChild(std::make_unique<T>(name)));
  node->SetLocalPosition(pos);
  node->SetSize(size);
  return *node;
}

engine::Text& AddText(engine::Node& parent, const std::string& name, const std::string& text,
                      Vec2 pos, Vec2 size, int fontSize, std::string_view colour) {
  auto& t = Add<engine::Text>(parent, name, pos, size);
  t.text = text;
  t.fontSize = fontSize;
  t.color = engine::PaletteColor(colour);
  return t;
}

engine::Button& AddButton(engine::Node& parent, const std::string& name, const std::string& label,
                          Vec2 pos, Vec2 size, std::string_view colour,
                          std::function<void()> onTap) {
  auto& b = Add<engine::Button>(parent, name, pos, size);
  b.color = engine::PaletteColor(colour);
  b.cornerRadius = 30;
  b.onClick.push_back(std::move(onTap));
  // The label is a child covering the whole button, with a font size taken from the height: 170 *
  // 0.45 is 76.5, cut to 76.
  AddText(b, name + "Label", label, {}, size, static_cast<int>(size.y * 0.45f), "white");
  return b;
}

// "top_score" as "Top Score".
std::string BoardTitle(const std::string& id) {
  std::string title;
  bool wordStart = true;
  for (char c : id) {
    if (c == '_' || c == '.' || c == '-') {
      title += ' ';
      wordStart = true;
      continue;
    }
    // Only the first letter of a word changes, so "topScore" becomes "TopScore". The cast to
    // unsigned char is needed because std::toupper is undefined for negative values, which bytes
    // beyond ASCII can have as char.
    title += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = false;
  }
  return title;
}

std::string RankLine(const BoardStanding& board, const std::string& label) {
  // Rank 0 means the player has no score on this board, so the value is left out: "Your rank: -".
  if (board.playerRank == 0) return label + "-";
  return label + std::to_string(board.playerRank) + "   " + GroupedNumber(board.playerValue);
}

// The Korean titles of the game's two boards; others keep the title of their id.
std::string KoreanBoardTitle(const std::string& title) {
  if (title == "Top Score") return "최고 점수";
  if (title == "Top Number") return "최고 숫자";
  return title;
}

}  // namespace

engine::Node& EngineServicesUi::FreshOverlay() {
  if (!overlay_) {
    engine::Screen* screen = engine_.activeScreen();
    if (!screen) throw std::runtime_error("no screen to show the services overlay on");
    // Made as a Panel, which the static_cast further down relies on. It starts under the active
    // screen and is then moved to the persistent objects, so overlay_ can be kept across screens.
    overlay_ = &Add<engine::Panel>(screen->root(), "ServicesOverlay", {}, {});
    engine_.DontDestroyOnLoad(*overlay_);
    engine_.AddComponent(*overlay_, std::make_unique<OverlayFit>());
  }
  // The previous card stays alive until the next one, in case one of its buttons
  // is still running the tap that asked for this overlay.
  retired_.clear();
  // The old nodes are moved out and not destroyed, so retired_ holds exactly the content that was
  // on the overlay before this call.
  while (!overlay_->children().empty()) {
    retired_.push_back(overlay_->RemoveChild(overlay_->children().back().get()));
  }
  auto* dim = static_cast<engine::Panel*>(overlay_);
  dim->color = engine::PaletteColor("dim");
  // Close only hides the overlay, so a reused one has to be made active again.
  dim->SetActive(true);
  return *overlay_;
}

engine::Node& EngineServicesUi::Card(engine::Node& overlay, float height) {
  // Positions on a card count from its centre with y upwards: on a height of 2300 the top edge is
  // at 1150, so a title at 1040 sits just below it.
  auto& card = Add<engine::Panel>(overlay, "ServicesCard", {}, {1300, height});
  card.color = engine::PaletteColor("box");
  card.cornerRadius = 60;
  return card;
}

const char* EngineServicesUi::Say(const char* english, const char* korean) const {
  return korean_ && korean_() ? korean : english;
}

void EngineServicesUi::Close() {
  // Hidden and not removed, because the button whose tap led here is a child of this overlay.
  if (overlay_) overlay_->SetActive(false);
}

void EngineServicesUi::AskPlayerName(const std::string& suggestion,
                                     std::function<void(std::optional<std::string>)> done) {
  promptDone_ = std::move(done);
  // substr takes fewer characters when the suggestion is shorter, so just an overlong one is cut.
  // The limit matches the one in Type.
  name_ = suggestion.substr(0, kMaxNameLength);
  engine::Node& card = Card(FreshOverlay(), 2300);
  AddText(card, "ServicesSignInTitle", Say("Sign in", "로그인"), {0, 1040}, {1100, 130}, 90,
          "title");
  AddText(card, "ServicesSignInHint", Say("Choose your player name", "플레이어 이름을 정하세요"),
          {0, 920}, {1100, 90}, 54, "label");
  auto& field = Add<engine::Panel>(card, "ServicesNameField", {0, 770}, {1000, 140});
  field.color = engine::PaletteColor("background");
  field.cornerRadius = 30;
  nameField_ = &AddText(field, "ServicesName", "", {}, {960, 140}, 80, "white");
  for (int i = 0; i < static_cast<int>(platform::kPlayerNameLetters.size()); ++i) {
    const std::string key(1, platform::kPlayerNameLetters[i]);
    // Keys fill rows from the left and downwards: i = 7 is column 1 of row 1, at x = -500 + 200 =
    // -300 and y = 560 - 200 = 360.
    const Vec2 pos{-500.0f + static_cast<float>(i % kKeyColumns) * kKeyPitch,
                   560.0f - static_cast<float>(i / kKeyColumns) * kKeyPitch};
    AddButton(card, "ServicesKey" + key, key, pos, {kControlSide, kControlSide}, "secondary",
              [this, key] { Type(key); });
  }
  // Centred at 400 and 370 wide, this key reaches from 215 to 585, exactly the outer edges of the
  // last two key columns at 300 and 500.
  AddButton(card, "ServicesKeyDelete", Say("DEL", "지우기"), {400, -720}, {370, kControlSide},
            "secondary", [this] { Type(""); });
  AddButton(card, "ServicesSignInOK", Say("OK", "확인"), {-250, -950}, {400, kControlSide},
            "primary", [this] { AnswerPrompt(true); });
  AddButton(card, "ServicesSignInCancel", Say("Cancel", "취소"), {250, -950}, {400, kControlSide},
            "secondary", [this] { AnswerPrompt(false); })
      .closesOnBack = true;
  ShowName();
  // Fitted once filled: the card's scale follows the controls and texts on it.
  FitOverlay(*overlay_, engine_);
}

void EngineServicesUi::Type(const std::string& key) {
  // Deleting from an empty name does nothing. An empty key cannot pass the test below, which wants
  // one letter or digit and room left in the name, so a call either deletes, adds or leaves the
  // name as it is.
  if (key.empty() && !name_.empty()) name_.pop_back();
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])) &&
      name_.size() < kMaxNameLength) {
    name_ += key;
  }
  ShowName();
}

void EngineServicesUi::ShowName() {
  // The underscore is a cursor in the display only: name_ "ANN" shows as "ANN_" and is answered as
  // "ANN". nameField_ must point at the current prompt's text, so AskPlayerName sets it before
  // calling this.
  nameField_->text = name_ + "_";
}

void EngineServicesUi::AnswerPrompt(bool accepted) {
  if (accepted && name_.empty()) return;  // a name is needed to sign in
  // Closed before the handler runs; closing afterwards would hide an overlay that the handler had
  // just opened.
  Close();
  // The prompt's answer may open another overlay, so the handler is taken first.
  auto done = std::exchange(promptDone_, {});
  // The exchange has emptied promptDone_, so a second tap finds no handler and the prompt is
  // answered once. Cancel answers nullopt, whatever was typed.
  if (done) done(accepted ? std::optional<std::string>(name_) : std::nullopt);
}

void EngineServicesUi::ShowLeaderboards(const std::vector<BoardStanding>& boards) {
  engine::Node& card = Card(FreshOverlay(), 2300);
  AddText(card, "ServicesLeaderboardTitle", Say("Leaderboards", "순위표"), {0, 1050}, {1100, 130},
          90, "title");
  if (boards.empty()) {
    AddText(card, "ServicesLeaderboardEmpty", Say("No scores yet", "아직 점수가 없습니다"),
            {0, 300}, {1100, 100}, 64, "label");
  }
  // Two boards fill the card; further boards are not listed.
  for (std::size_t b = 0; b < boards.size() && b < 2; ++b) {
    const BoardStanding& board = boards[b];
    const std::string prefix = "ServicesBoard" + std::to_string(b + 1);
    // The first board starts at 900 and the second at -20. Ten rows run from top - 85 to top -
    // 715, which leaves the rank line at top - 800 free; an eleventh at top - 785 would run into
    // it.
    const float top = 900.0f - static_cast<float>(b) * 920;
    const std::string title = BoardTitle(board.boardId);
    // Say returns one of the pointers it was given, here possibly into a temporary Korean title.
    // That title lives until the end of this statement, by which time AddText has copied the text.
    AddText(card, prefix + "Title", Say(title.c_str(), KoreanBoardTitle(title).c_str()), {0, top},
            {1100, 100}, 70, "title");
    for (std::size_t i = 0; i < board.top.size(); ++i) {
      const float y = top - 85 - static_cast<float>(i) * 70;
      const std::string row = prefix + "Row" + std::to_string(i + 1);
      // The rows run nearly edge to edge on the card, so that "10. " and the longest name
      // keep 12 sp at every width.
      auto& name =
          AddText(card, row + "Name", std::to_string(i + 1) + ". " + board.top[i].displayName,
                  {-185, y}, {870, 68}, 48, "white");
      name.align = engine::TextAlign::kLeft;
      // The name column covers x from -620 to 250 and the value column from 270 to 620, so there
      // are 20 units between them and both stay within the card's edges at 650.
      auto& value = AddText(card, row + "Value", GroupedNumber(board.top[i].value), {445, y},
                            {350, 68}, 48, "white");
      value.align = engine::TextAlign::kRight;
    }
    AddText(card, prefix + "Rank", RankLine(board, Say("Your rank: ", "내 순위: ")), {0, top - 800},
            {1100, 80}, 56, "label");
  }
  AddButton(card, "ServicesLeaderboardClose", Say("Close", "닫기"), {0, -1030}, {400, kControlSide},
            "primary", [this] { Close(); })
      .closesOnBack = true;
  FitOverlay(*overlay_, engine_);
}

std::unique_ptr<platform::GameServices> MakeEmbeddedServices(engine::Engine& engine,
                                                             const std::string& databasePath,
                                                             KoreanChosen korean) {
  auto post = [&engine](std::function<void()> work) { engine.PostToMainThread(std::move(work)); };
  return std::make_unique<EmbeddedGameServices>(
      databasePath, post, std::make_unique<EngineServicesUi>(engine, std::move(korean)));
}

void InstallEmbeddedServices(engine::Engine& engine, const std::string& databasePath,
                             KoreanChosen korean) {
  platform::InstallGameServices(MakeEmbeddedServices(engine, databasePath, std::move(korean)));
}

}  // namespace services
