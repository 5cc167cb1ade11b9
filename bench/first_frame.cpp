// The reference for the game's start-up: the least any SDL program does before its first frame is
// on screen (start SDL's video, open a 1136 × 639 window with an accelerated renderer where there
// is one, clear it and present it). It prints the line the game's window logs after its first
// frame, so that bench/run times both the same way, from start to that line.

#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("first_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136,
                                          639, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "first frame shown\n");
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
