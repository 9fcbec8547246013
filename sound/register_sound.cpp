/*
 * Ties the name "ClsSoundManager" to its class in the component registry.
 */
#include "sound/register_sound.h"

#include "sound/cls_sound_manager.h"

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsSoundManager>("ClsSoundManager");
}
