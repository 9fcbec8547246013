/*
 * Registers the board's moving views by name, then passes the same registry on to the animal
 * panel, so one call adds both sets. The types added directly here get no handlers.
 */
#include "board_view/register_board_view.h"

#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "board_view/hint_ring.h"
#include "board_view/particle_burst.h"
#include "board_view/register_animal_panel.h"
#include "board_view/tile_motion.h"

void RegisterBoardViewComponents(engine::ComponentRegistry& registry) {
  registry.Add<ActCell>("ActCell");
  registry.Add<AddScore>("AddScore");
  registry.Add<AddMoney>("AddMoney");
  registry.Add<ParticleBurst>("ParticleBurst");
  registry.Add<HintRing>("HintRing");
  registry.Add<TileMotion>("TileMotion");
  RegisterAnimalPanelComponents(registry);
}
