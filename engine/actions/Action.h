#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Node;
class SpriteFrame;

/// Something that changes a node over time. Actions are started with `Node::runAction`.
///
/// Time is handed to an action with `advance(dt)`, which returns the part of `dt` the action did
/// not need because it finished within it; sequences pass that rest on to their next action, so
/// chained timings add up exactly.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to its target and starts it from the beginning.
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` seconds; returns the unused rest (0 unless the action finished).
    virtual float advance(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action finishes or is removed.
    virtual void stop();

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;

private:
    int m_tag = INVALID_TAG;
};

/// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration) {}
    float m_duration;
};

/// An action that changes its target continuously over its duration: `update(progress)` with the
/// progress from 0 to 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return m_finished; }
    float getElapsed() const { return m_elapsed; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    virtual void update(float progress) = 0;

private:
    float m_elapsed = 0;
    bool m_finished = false;
};

/// An action that does its work at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    ActionInstant() : FiniteTimeAction(0) {}
    virtual void execute() = 0;

private:
    bool m_done = false;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);

protected:
    explicit DelayTime(float seconds) : ActionInterval(seconds) {}
    void update(float) override {}
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

protected:
    explicit CallFunc(std::function<void()> function) : m_function(std::move(function)) {}
    void execute() override;

private:
    std::function<void()> m_function;
};

/// Removes its target from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

protected:
    void execute() override;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

/// Runs its actions one after the other.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return m_current >= m_actions.size(); }
    void stop() override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    size_t m_current = 0;
};

/// Runs its actions at the same time; done when the longest is done.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override;
    void stop() override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
};

/// Runs its action `times` times.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return m_done >= m_times; }
    void stop() override;

protected:
    Repeat(FiniteTimeAction* action, unsigned times);

private:
    RefPtr<FiniteTimeAction> m_action;
    unsigned m_times;
    unsigned m_done = 0;
};

/// Runs its action again and again until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    float advance(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

protected:
    explicit RepeatForever(FiniteTimeAction* action);

private:
    RefPtr<FiniteTimeAction> m_action;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), m_end(position) {}
    void update(float progress) override;
    Vec2 m_start;
    Vec2 m_end;
};

/// Moves by a displacement; other changes to the position made meanwhile are kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}
    void update(float progress) override;
    Vec2 m_delta;
    Vec2 m_previous;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), m_endX(scaleX), m_endY(scaleY) {}
    void update(float progress) override;
    float m_startX = 1, m_startY = 1;
    float m_endX, m_endY;
};

/// Multiplies the scale by a factor over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float duration, float factor) : ScaleTo(duration, factor, factor), m_factor(factor) {}
    float m_factor;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}
    void update(float progress) override;
    uint8_t m_start = 255;
    uint8_t m_end;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;

protected:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_end(color) {}
    void update(float progress) override;
    Color3B m_start;
    Color3B m_end;
};

/// Toggles visibility `times` times over the duration; restores the visibility it found.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    Blink(float duration, unsigned times) : ActionInterval(duration), m_times(times) {}
    void update(float progress) override;
    unsigned m_times;
    bool m_originalVisibility = true;
};

/// A list of sprite frames shown one after another, `delayPerFrame` seconds each.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerFrame() const { return m_delayPerFrame; }
    float getDuration() const { return m_delayPerFrame * static_cast<float>(m_frames.size()); }

private:
    Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerFrame;
};

/// Plays an animation on a sprite target.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;

protected:
    explicit Animate(Animation* animation);
    void update(float progress) override;

private:
    RefPtr<Animation> m_animation;
    size_t m_shownIndex = static_cast<size_t>(-1);
};

} // namespace engine
