// The smallest SDL2 page: a window on the canvas and a rectangle drawn each frame
// by the accelerated renderer. It is built like the game's page (same compiler,
// flags and SDL2), so that bench/web_page.js can set the game's first load, first
// frame and CPU per frame beside what SDL2 on the web costs by itself.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Renderer* renderer = nullptr;
int frame = 0;

void DrawFrame() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_SetRenderDrawColor(renderer, 24, 28, 40, 255);
  SDL_RenderClear(renderer);
  // A square that slides across, so that every frame differs.
  const int side = width / 4;
  const SDL_Rect square{(frame++ * 4) % (width - side + 1), (height - side) / 2, side, side};
  SDL_SetRenderDrawColor(renderer, 240, 176, 64, 255);
  SDL_RenderFillRect(renderer, &square);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  SDL_Window* window = SDL_CreateWindow(
      "rectangle", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(cssWidth),
      static_cast<int>(cssHeight), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) return 1;
  emscripten_set_main_loop(DrawFrame, 0, 0);
  return 0;
}
