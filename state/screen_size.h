// The screen size every screen's width rule lays its parts out by.
#pragma once

namespace engine {
class Engine;
}

// Records the screen's size in ClsData's G_ScreenW and G_ScreenH, and returns the width.
float RecordScreenSize(const engine::Engine& game);
