// The floor the window's start and memory are held against: a plain SDL2 +
// SDL2_ttf program that opens the same window, draws the board's 36 numbered
// tiles once in the game's font, says "first frame presented" on stderr as the
// game does under KOVRA_TRACE_STARTUP, and waits for the window to close. It
// draws with SDL's software renderer, which the game takes without a GPU.
//
//     kovra_tile_floor [ignored options] FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSide = 6;

void DrawTile(SDL_Renderer* renderer, TTF_Font* font, int square) {
  const int size = 86;
  const SDL_Rect box{22 + (square % kSide) * (size + 2), 300 + (square / kSide) * (size + 2), size,
                     size};
  const Uint8 shade = static_cast<Uint8>(60 + 30 * (square % 6));
  SDL_SetRenderDrawColor(renderer, shade, 120, 200, 255);
  SDL_RenderFillRect(renderer, &box);
  const std::string number = std::to_string(1 + square % 6);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, number.c_str(), SDL_Color{255, 255, 255, 255});
  if (!text) return;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  const SDL_Rect at{box.x + (size - text->w) / 2, box.y + (size - text->h) / 2, text->w, text->h};
  SDL_RenderCopy(renderer, texture, nullptr, &at);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(text);
}

void DrawBoard(SDL_Renderer* renderer, TTF_Font* font) {
  SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
  SDL_RenderClear(renderer);
  for (int square = 0; square < kSide * kSide; ++square) DrawTile(renderer, font, square);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kovra_tile_floor FONT.ttf\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no OpenGL behind the surface
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  TTF_Font* font = TTF_OpenFont(argv[argc - 1], 75);
  if (!renderer || !font) return 1;
  DrawBoard(renderer, font);
  std::fprintf(stderr, "floor: first frame presented\n");
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      DrawBoard(renderer, font);
    }
  }
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
