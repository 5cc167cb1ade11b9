#include "host/desktop/DialogFocus.h"

#include <SDL.h>

#include <vector>

void DialogFocus::returnTo(SDL_Window* gameWindow) {
    if (gameWindow == nullptr) {
        return;
    }
    Uint32 gameWindowId = SDL_GetWindowID(gameWindow);
    SDL_PumpEvents();
    std::vector<SDL_Event> kept;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        bool focusChange = event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           event.window.event == SDL_WINDOWEVENT_TAKE_FOCUS;
        if (event.window.windowID == gameWindowId && !focusChange) {
            kept.push_back(event);
        }
    }
    for (SDL_Event& keptEvent : kept) {
        SDL_PushEvent(&keptEvent);
    }
    SDL_RaiseWindow(gameWindow);
    SDL_SetWindowInputFocus(gameWindow);
    // SDL still places the mouse in the dialog's window; moving it to where it is, in the game
    // window's terms, makes the game window the mouse's window again so the next click counts.
    int globalX = 0;
    int globalY = 0;
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(gameWindow, &windowX, &windowY);
    SDL_WarpMouseInWindow(gameWindow, globalX - windowX, globalY - windowY);
}
