/*
 * Records the requested screen's name, then passes the switch to the engine.
 */
#include "startup/loading_scene_manager.h"

#include "engine/engine.h"

void LoadingSceneManager::LoadScene(const std::string& sceneName) {
  nextScene = sceneName;
  engine().LoadScene(sceneName);
}
