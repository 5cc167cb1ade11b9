#include "host/desktop/SdlNamePrompt.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/label/SystemLabel.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/render/Texture.h"

#include <SDL.h>

namespace {

constexpr const char* LOG_TAG = "host";
constexpr int WINDOW_WIDTH = 560;
constexpr int WINDOW_HEIGHT = 190;
constexpr const char* FONT = "HiraKakuProN-W6";

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (char c : text) {
        // Every byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void removeLastCharacter(std::string& text) {
    while (!text.empty()) {
        bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
        text.pop_back();
        if (!continuation) {
            return;
        }
    }
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

/// Draws `text` with its top-left corner at (x, y), rendered by the engine's system font.
void drawText(SDL_Renderer* renderer, const std::string& text, float size, int x, int y) {
    engine::RefPtr<engine::SystemLabel> label = engine::SystemLabel::create(text, FONT, size);
    engine::Texture* picture = label->getTexture();
    if (picture == nullptr) {
        return;
    }
    const std::vector<uint8_t>& pixels = picture->getPixels();
    int width = picture->getPixelsWide();
    int height = picture->getPixelsHigh();
    if (pixels.size() < static_cast<size_t>(width) * height * 4) {
        return;
    }
    engine::SdlTextureHandle texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) {
        return;
    }
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect target{x, y, width, height};
    SDL_RenderCopy(renderer, texture.get(), nullptr, &target);
}

void draw(SDL_Renderer* renderer, const std::string& name) {
    SDL_SetRenderDrawColor(renderer, 24, 32, 48, 255);
    SDL_RenderClear(renderer);
    drawText(renderer, "Your name for the world ranking:", 22, 24, 20);
    SDL_Rect field{24, 66, WINDOW_WIDTH - 48, 48};
    SDL_SetRenderDrawColor(renderer, 250, 250, 250, 255);
    SDL_RenderFillRect(renderer, &field);
    SDL_SetRenderDrawColor(renderer, 255, 127, 0, 255);
    SDL_RenderDrawRect(renderer, &field);
    drawText(renderer, name + "_", 24, 34, 74);
    drawText(renderer, "Enter: register    Esc: use your login name", 16, 24, 140);
    SDL_RenderPresent(renderer);
}

} // namespace

std::string SdlNamePrompt::ask(const std::string& suggestion) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        engine::log::warn(LOG_TAG, "no video subsystem for the name prompt");
        return "";
    }
    engine::SdlWindowHandle window(SDL_CreateWindow("Zerb: your name", SDL_WINDOWPOS_CENTERED,
                                                    SDL_WINDOWPOS_CENTERED, WINDOW_WIDTH, WINDOW_HEIGHT,
                                                    SDL_WINDOW_SHOWN));
    if (!window) {
        engine::log::warn(LOG_TAG, "cannot open the name prompt: %s", SDL_GetError());
        return "";
    }
    // Software rendering: a few rectangles and texts, and it works on every display.
    engine::SdlRendererHandle renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        engine::log::warn(LOG_TAG, "cannot draw the name prompt: %s", SDL_GetError());
        return "";
    }
    SDL_RaiseWindow(window.get());
    Uint32 windowId = SDL_GetWindowID(window.get());
    bool textInputWasActive = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();

    std::string name = suggestion;
    bool accepted = false;
    bool finished = false;
    bool quitRequested = false;
    bool dirty = true;
    while (!finished) {
        if (dirty) {
            draw(renderer.get(), name);
            dirty = false;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) == 0) {
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            quitRequested = true;
            finished = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId) {
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    finished = true;
                }
                dirty = true;
            }
            break;
        case SDL_TEXTINPUT:
            if (event.text.windowID == windowId && characterCount(name) < MAX_CHARACTERS) {
                name += event.text.text;
                dirty = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.windowID != windowId) {
                break;
            }
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                removeLastCharacter(name);
                dirty = true;
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                accepted = true;
                finished = true;
            } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                finished = true;
            }
            break;
        default:
            // Events of the game window wait out the prompt, as they do under a message box.
            break;
        }
    }

    if (!textInputWasActive) {
        SDL_StopTextInput();
    }
    if (quitRequested) {
        // The game window's loop decides about quitting; hand it the request back.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    return accepted ? trimmed(name) : "";
}
