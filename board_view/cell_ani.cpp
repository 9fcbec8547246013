/*
 * Finds its parts once by name, and takes its level from its own node's name when it starts. A
 * part that is not found stays null until a method needs it; Part then throws inside that method's
 * CatchAll. Start ends in SetResqueCnt, which can be run again later.
 */
#include "board_view/cell_ani.h"

#include <charconv>
#include <stdexcept>

#include "state/log_mgr.h"

namespace {

template <class T>
T& Part(T* part, const char* name) {
  if (!part) throw std::runtime_error(std::string("the figure has no '") + name + "'");
  return *part;
}

int WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not fit, so "12a" gives 12 with stop short of
  // the end and is refused.
  if (error != std::errc() || stop != end || text.empty())
    throw std::invalid_argument("'" + text + "' is not a whole number");
  return value;
}

}  // namespace

void CellAni::Awake() {
  txtRank = node().FindAs<engine::Text>("txtRank");
  txtRescue = node().FindAs<engine::Text>("txtRescue");
  ImgMaxAnimal = node().FindAs<engine::Image>("ImgMaxAnimal");
  ImgLock = node().FindAs<engine::Image>("ImgLock");
  ObjB1 = node().Find("ObjB1");
  ObjB2 = node().Find("ObjB2");
}

void CellAni::Start() {
  const bool ranked = CatchAll("CellAni::Start Error=", [&] {
    Part(txtRank, "txtRank").text = node().name();
    Rank_ = WholeNumber(node().name());
  });
  // Without a readable level, Rank_ stays -1 and the figure is neither blinked nor locked here.
  if (ranked) SetResqueCnt();
}

void CellAni::SetImage(const std::string& sprite_) {
  CatchAll("CellAni::SetImage Error=",
           [&] { Part(ImgMaxAnimal, "ImgMaxAnimal").picture = sprite_; });
}

void CellAni::SetResqueCnt() {
  CatchAll("CellAni::SetResqueCnt Error=", [&] {
    // The text is tested before it is cleared below: a figure that still shows some does not blink
    // on this reset.
    if (Rank_ > 0 && Part(txtRescue, "txtRescue").text.empty())
      StartCoroutine(IEBlink(Part(ObjB1, "ObjB1"), Part(ObjB2, "ObjB2")));
    Part(ImgLock, "ImgLock").SetActive(true);
    Part(txtRescue, "txtRescue").text.clear();
  });
}

engine::Task CellAni::IEBlink(engine::Node& b1, engine::Node& b2) {
  b1.SetActive(true);
  b2.SetActive(true);
  co_await engine::WaitForSeconds{kBlinkSeconds};
  b1.SetActive(false);
  b2.SetActive(false);
}

void CellAni::SetExchSelectingCell() {
  if (ObjB2) ObjB2->SetActive(true);
}

void CellAni::ExchSelectCancel() {
  if (ObjB2) ObjB2->SetActive(false);
}
