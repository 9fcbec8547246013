/*
 * Turns a list of pictures into figures: Awake reads template names, columns and pictures from the
 * props, and Start builds one CellAni per picture. ScriptCellAni keeps them by index, for later
 * resets.
 */
#include "board_view/cell_ani_mgr.h"

#include <stdexcept>

#include "engine/engine.h"
#include "state/log_mgr.h"

void CellAniMgr::Awake() {
  // A panel that fails to claim the slot keeps an empty picture list, so its Start builds nothing.
  if (!ClaimInstance()) return;
  const nlohmann::json data = props().is_object() ? props() : nlohmann::json::object();
  PfbCellAniL = data.value("PfbCellAniL", PfbCellAniL);
  PfbCellAniR = data.value("PfbCellAniR", PfbCellAniR);
  CellAniParentL = FindObject(data.value("CellAniParentL", "CellAniParentL"));
  CellAniParentR = FindObject(data.value("CellAniParentR", "CellAniParentR"));
  SPRAnimal = data.value("SPRAnimal", std::vector<std::string>{});
}

void CellAniMgr::CreateItem() {
  // Sized before building, so that entries after a failure are null rather than absent.
  ScriptCellAni.assign(SPRAnimal.size(), nullptr);
  CatchAll("CellAniMgr::CreateItem Error=", [&] {
    for (std::size_t k = 0; k < SPRAnimal.size(); ++k) ScriptCellAni[k] = &BuildFigure(k);
  });
}

CellAni& CellAniMgr::BuildFigure(std::size_t k) {
  const bool left = k <= kLastLeftIndex;
  engine::Node* parent = left ? CellAniParentL : CellAniParentR;
  if (!parent) throw std::runtime_error(left ? "no CellAniParentL" : "no CellAniParentR");
  // Rows restart in the right column: k = 10 is left row 10, k = 11 is right row 0.
  const std::size_t row = left ? k : k - kLastLeftIndex - 1;
  // The name is the level, k + 1, which CellAni::Start reads back as a number.
  engine::Node* figure =
      engine().Instantiate(left ? PfbCellAniL : PfbCellAniR, *parent, std::to_string(k + 1));
  figure->SetLocalScale({kFigureScale, kFigureScale});
  figure->SetLocalPosition({0, kFirstY + kRowStep * static_cast<float>(row)});
  auto* ani = figure->GetComponent<CellAni>();
  if (!ani) throw std::runtime_error("figure " + figure->name() + " has no CellAni");
  ani->SetImage(SPRAnimal[k]);
  return *ani;
}

void CellAniMgr::CellAniResetResqueCnt(int CellAniidx_) {
  CatchAll("CellAniMgr::CellAniReset Error=", [&] {
    // A negative index becomes a huge one in the cast, so at() throws for it too.
    CellAni* figure = ScriptCellAni.at(static_cast<std::size_t>(CellAniidx_));
    if (!figure)
      throw std::runtime_error("figure " + std::to_string(CellAniidx_) + " was not built");
    figure->SetResqueCnt();
  });
}
