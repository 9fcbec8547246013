/*
 * Registers the panel's manager and its figure by name; the figure's reset and selection methods
 * become named handlers, the manager gets none.
 */
#include "board_view/register_animal_panel.h"

#include "board_view/cell_ani.h"
#include "board_view/cell_ani_mgr.h"

void RegisterAnimalPanelComponents(engine::ComponentRegistry& registry) {
  registry.Add<CellAniMgr>("CellAniMgr");
  registry.Add<CellAni>("CellAni")
      .Handler("SetResqueCnt", &CellAni::SetResqueCnt)
      .Handler("SetExchSelectingCell", &CellAni::SetExchSelectingCell)
      .Handler("ExchSelectCancel", &CellAni::ExchSelectCancel);
}
