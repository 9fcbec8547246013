/*
 * Maps the help component's name and its three handler names to the class and its methods.
 */
#include "play_screen/register_play_help.h"

#include "play_screen/cls_play_help.h"

void RegisterPlayHelpComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsPlayHelp>("ClsPlayHelp")
      .Handler("ShowImg1", &ClsPlayHelp::ShowImg1)
      .Handler("ShowImg2", &ClsPlayHelp::ShowImg2)
      .Handler("ShowImg3", &ClsPlayHelp::ShowImg3);
}
