/*
 * Registers the board's two component types by name, with BaseCell's click handler.
 */
#include "board/register_board.h"

#include "board/base_cell.h"
#include "board/cls_play.h"

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsPlay>("ClsPlay");
  registry.Add<BaseCell>("BaseCell").Handler("OnClick", &BaseCell::OnClick);
}
