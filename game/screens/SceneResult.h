#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/ScreenFit.h"

#include <array>
#include <cstdint>

namespace engine {
class Button;
class Label;
class Node;
class Ref;
} // namespace engine
struct IntKey;

/// The result screen laid over the arena when a battle ends (laid out by "image/Result_1.json").
/// At creation it stores the personal records, adds the battle's coins to the balance and
/// uploads the stored high score; then it counts the five numbers up one after the other, stamps
/// a record mark on each number that is not below its stored best, and offers an OK button that
/// leads home and a share button that hands the high score and the best kill count to the host.
/// The skip button jumps to the end. It swallows every touch while it is shown.
class SceneResult : public engine::Layer {
public:
    /// The battle's five numbers, in this order; row k of the screen is field k.
    struct records {
        int32_t waveClearCount = 0;
        int32_t scoreCount = 0;
        int32_t maxCombo = 0;
        int32_t coinCount = 0;
        int32_t killCount = 0;
    };

    static constexpr int ROW_COUNT = 5;
    /// Ticks of rising values per number; the exact value follows on the next tick.
    static constexpr int COUNT_STEPS = 15;
    static constexpr float TICK_SECONDS = 0.05f;
    /// The count-up is over and the OK and share buttons are shown.
    static constexpr int STATE_FINISHED = 10;

    static constexpr int TAG_LIFT_REFERENCE = 1;
    /// Value labels are FIRST_VALUE_TAG + k, marks FIRST_MARK_TAG + k.
    static constexpr int FIRST_VALUE_TAG = 8;
    static constexpr int FIRST_MARK_TAG = 13;
    static constexpr int TAG_OK = 18;
    static constexpr int TAG_OK_COMPANION = 19;
    static constexpr int TAG_SKIP = 20;

    /// Stores the records at once. nullptr when the layout cannot be read (logged); the records
    /// are stored and the score is uploaded even then.
    static SceneResult* create(records battle);

    /// The handler of the OK (18) and skip (20) buttons; ignored once OK has been tapped.
    void tapBtn(engine::Ref* sender);

    const records& getRecords() const { return m_records; }
    /// 0 to 10: 2k counts row k, 2k + 1 stamps row k, 10 is the end.
    int getState() const { return m_state; }
    bool isActive() const { return m_active; }
    /// How far the layout root was moved up for a tall screen.
    float getLayoutLift() const { return m_fit.getLift(); }
    const ScreenFit& getLayoutFit() const { return m_fit; }

private:
    bool initWithRecords(records battle);
    void saveRecords(const records& battle);
    bool initView();
    void setTouchEvent();
    /// One tick of the count-up, every TICK_SECONDS.
    void updateCount(float dt);
    /// Runs the record mark's stamp on `row`, which then finishes the row.
    void stampMark(int row);
    /// Moves on to the next row, or to the end after the last one.
    void finishRow(int row);
    void initLabels();
    void showOk();

    int rowValue(int row) const;
    static const IntKey& bestKey(int row);
    bool isRecord(int row) const;

    bool m_active = true;
    engine::Node* m_layoutRoot = nullptr;
    records m_records;
    int m_state = 0;
    int m_stepCounter = 0;
    std::array<engine::Label*, ROW_COUNT> m_valueLabels{};
    std::array<engine::Node*, ROW_COUNT> m_marks{};
    engine::Button* m_okButton = nullptr;
    engine::Node* m_okCompanion = nullptr;
    engine::Button* m_skipButton = nullptr;
    ScreenFit m_fit;
};
