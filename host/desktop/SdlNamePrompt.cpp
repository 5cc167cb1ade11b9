/*
 * Runs an event loop of its own in which the player edits a name on a panel drawn over the running
 * scene. ask takes SDL's events, changes the name and has NamePanel redraw after a change. Events
 * the game still needs are gathered in `missed` and pushed back once the loop is over. The call
 * blocks its caller until the player accepts, declines or closes the window.
 */
#include "host/desktop/SdlNamePrompt.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/label/SystemLabel.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Translations.h"
#include "host/desktop/HostTexts.h"

#include <SDL.h>

#include <vector>

namespace {

constexpr const char* LOG_TAG = "host";
constexpr const char* FONT = "HiraKakuProN-W6";
constexpr float PANEL_WIDTH = 720;
constexpr float PANEL_HEIGHT = 220;
/// How long to wait for the release of the key that closed the panel.
constexpr Uint32 KEY_RELEASE_WAIT_MS = 1000;

// Counts UTF-8 code points, not bytes: "é" is the bytes 0xC3 0xA9, the second is a continuation,
// and the count is 1. An accent stored as a separate combining mark counts as one more.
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

// Pops continuation bytes until the byte that starts the character has gone too, so that backspace
// leaves valid UTF-8: "aé" loses 0xA9, then 0xC3, and stops at "a". An empty text stays empty.
void removeLastCharacter(std::string& text) {
    while (!text.empty()) {
        bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
        text.pop_back();
        if (!continuation) {
            return;
        }
    }
}

// Strips spaces and tabs at both ends and keeps those inside. A text of nothing else becomes "",
// which is also what ask returns when the player declines.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

engine::SystemLabel* addLabel(engine::Node* parent, const std::string& text, float size,
                              engine::Vec2 position, engine::Color4B color) {
    engine::SystemLabel* label = engine::SystemLabel::create(text, FONT, size);
    // Anchored at the middle of its left edge, so `position` is where the text starts and a name
    // being typed grows to the right.
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(position);
    label->setTextColor(color);
    parent->addChild(label);
    return label;
}

/// The panel, in design points, centred on the design area.
class NamePanel {
public:
    NamePanel() {
        // Every part is a child of a plain node: colour and opacity cascade to children, so no
        // part may sit under another coloured one.
        engine::Size design = engine::Director::instance().getWinSize();
        // In a design area of 960 by 640 the corner lies at (120, 210). The parts below are placed
        // relative to it, so they move together when the design size differs.
        engine::Vec2 corner{(design.width - PANEL_WIDTH) * 0.5f, (design.height - PANEL_HEIGHT) * 0.5f};
        m_root = engine::Node::create();
        m_root->addChild(engine::LayerColor::create({0, 0, 0, 150}));
        engine::LayerColor* panel = engine::LayerColor::create({24, 32, 48, 255}, PANEL_WIDTH, PANEL_HEIGHT);
        panel->setPosition(corner);
        m_root->addChild(panel);
        // The field leaves 30 points free on either side and spans 85 to 145 from the corner,
        // which puts the name's label, at 115, on its middle line.
        engine::LayerColor* field = engine::LayerColor::create({250, 250, 250, 255}, PANEL_WIDTH - 60, 60);
        field->setPosition(corner + engine::Vec2{30, 85});
        m_root->addChild(field);
        const engine::Color4B light{240, 240, 240, 255};
        addLabel(m_root.get(), engine::tr(HostTexts::NAME_QUESTION), 30, corner + engine::Vec2{30, 180},
                 light);
        m_name = addLabel(m_root.get(), "", 32, corner + engine::Vec2{42, 115}, {24, 32, 48, 255});
        addLabel(m_root.get(), engine::tr(HostTexts::NAME_KEYS), 22, corner + engine::Vec2{30, 40}, light);
    }

    // Draws a complete frame, the scene first and the panel over it, because the game draws
    // nothing itself while ask holds it.
    void show(const std::string& name, engine::Renderer& renderer) {
        // The underscore serves as the cursor; it is drawn only and does not become part of the
        // name.
        m_name->setString(name + "_");
        engine::Director& director = engine::Director::instance();
        renderer.setDesignToPixelTransform(director.getDesignToPixelTransform());
        renderer.setGlobalOpacity(1.0f);
        renderer.beginFrame({0, 0, 0, 255});
        if (engine::Scene* scene = director.getRunningScene()) {
            scene->visit(renderer, engine::AffineTransform::identity());
        }
        m_root->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
    }

private:
    engine::RefPtr<engine::Node> m_root;
    engine::SystemLabel* m_name = nullptr;
};

/// Waits for the release of `key`, so that it does not reach the game after the panel closed;
/// other events wait in `missed` or are dropped like those during the panel.
void swallowRelease(SDL_Keycode key, std::vector<SDL_Event>& missed) {
    // The wait has an end because the release may not arrive, for instance when another window
    // takes the focus first. SDL_TICKS_PASSED compares by difference, so the deadline holds even
    // when the 32-bit millisecond counter wraps round.
    Uint32 deadline = SDL_GetTicks() + KEY_RELEASE_WAIT_MS;
    SDL_Event event;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
        // Waits in steps of 50 ms so that the deadline is looked at again even when no event
        // comes.
        if (SDL_WaitEventTimeout(&event, 50) == 0) {
            continue;
        }
        if (event.type == SDL_KEYUP && event.key.keysym.sym == key) {
            return;
        }
        if (event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT) {
            missed.push_back(event);
        }
    }
}

} // namespace

std::string SdlNamePrompt::ask(const std::string& suggestion, SDL_Window* gameWindow,
                               engine::Renderer* renderer) {
    if (gameWindow == nullptr || renderer == nullptr) {
        engine::log::warn(LOG_TAG, "no window to ask for the player's name");
        return "";
    }
    NamePanel panel;
    // Remembered so that text input the game had already started is left running at the end.
    bool textInputWasActive = SDL_IsTextInputActive() == SDL_TRUE;
    SDL_StartTextInput();

    std::string name = suggestion;
    std::vector<SDL_Event> missed;
    bool accepted = false;
    bool finished = false;
    bool dirty = true;
    while (!finished) {
        if (dirty) {
            panel.show(name, *renderer);
            dirty = false;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) == 0) {
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            // Ends the prompt as declined; the request itself goes back to the game, which has to
            // act on it.
            missed.push_back(event);
            finished = true;
            break;
        case SDL_WINDOWEVENT:
            // Sizes, focus and closing are the game window's business once the panel is gone.
            missed.push_back(event);
            finished = event.window.event == SDL_WINDOWEVENT_CLOSE;
            // The window may have been resized or uncovered, so the panel is drawn again even
            // though the name is unchanged.
            dirty = true;
            break;
        case SDL_TEXTINPUT:
            if (characterCount(name) < MAX_CHARACTERS) {
                name += event.text.text;
                dirty = true;
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                removeLastCharacter(name);
                dirty = true;
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                accepted = true;
                finished = true;
                // The release is awaited before the loop ends, while events still come here;
                // window events that arrive meanwhile join `missed` behind the earlier ones.
                swallowRelease(event.key.keysym.sym, missed);
            } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                finished = true;
                swallowRelease(event.key.keysym.sym, missed);
            }
            break;
        default:
            // Clicks and other keys belong to the panel while it is open.
            break;
        }
    }

    if (!textInputWasActive) {
        SDL_StopTextInput();
    }
    // Pushed back only now, since the loop above would have read them again at once. Going from
    // oldest to newest keeps their order.
    for (SDL_Event& event : missed) {
        SDL_PushEvent(&event);
    }
    return accepted ? trimmed(name) : "";
}
