/*
 * Routes sound notices to ClsSoundManager and registers it along with the two switches.
 */
#include "menu/register_sound.h"

#include "menu/cls_music_mgr.h"
#include "menu/cls_sound_manager.h"
#include "menu/cls_sound_mgr.h"
#include "state/sound_notice.h"

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
  // The music callback looks the manager up at each notice, so it can be installed before one
  // exists; a music notice arriving without a manager is dropped.
  sound_notice::Install({ClsSoundManager::Play, [](std::int32_t kind) {
                           if (auto* sound = ClsSoundManager::instance) sound->StartMusic(kind);
                         }});
  registry.Add<ClsSoundManager>("ClsSoundManager");
  registry.Add<ClsSoundMgr>("ClsSoundMgr")
      .Handler("SwitchSound", &ClsSoundMgr::SwitchSound)
      .Handler("SetV1", &ClsSoundMgr::SetV1)
      .Handler("SetV0", &ClsSoundMgr::SetV0);
  registry.Add<ClsMusicMgr>("ClsMusicMgr")
      .Handler("SwitchMusic", &ClsMusicMgr::SwitchMusic)
      .Handler("SetV1", &ClsMusicMgr::SetV1)
      .Handler("SetV0", &ClsMusicMgr::SetV0);
}
