#pragma once

#include "engine/scene/Scene.h"
#include "game/store/SaveKey.h"

#include <vector>

namespace engine {
class Button;
class Label;
} // namespace engine

/// The settings pop-up, opened from the home screen and from the battle's pause pop-up: how loud
/// the music and the sound effects are, each with a minus and a plus button, and whether bombs
/// and charged rocks shake the screen, an ON / OFF button. Every change is saved and heard at
/// once (an effect sounds at its new level); the OK button closes it. It swallows every touch
/// while shown.
class SceneSettings : public engine::Layer {
public:
    /// nullptr when a picture it needs is missing (logged).
    static SceneSettings* create();
    /// The button that opens the pop-up, captioned, without its click callback (the screen that
    /// shows it sets one). Never nullptr.
    static engine::Button* createButton();

    bool init() override;

    /// One row per setting, in the order shown.
    struct Row {
        const IntKey* key = nullptr;
        engine::Button* minus = nullptr;
        engine::Button* plus = nullptr;
        engine::Label* value = nullptr;
    };
    const std::vector<Row>& getRows() const { return m_rows; }
    engine::Button* getShakeButton() const { return m_shakeButton; }
    engine::Button* getCloseButton() const { return m_closeButton; }

private:
    void setTouchEvent();
    bool addRow(const IntKey& key, const char* caption, engine::Vec2 centre);
    void change(size_t row, int step);
    void showValue(const Row& row);
    void addShakeRow(engine::Vec2 centre);
    void toggleShake();
    void showShake();
    void close();

    std::vector<Row> m_rows;
    engine::Button* m_shakeButton = nullptr;
    engine::Label* m_shakeLabel = nullptr;
    engine::Button* m_closeButton = nullptr;
};
