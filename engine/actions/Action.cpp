/*
 * Runs timed and instant changes on a scene node, alone or nested in sequences, parallel groups
 * and repeats. An action is bound with startWithTarget(), driven by advance(dt) and released with
 * stop(). advance() returns the part of dt it did not use, so a composite can hand the rest to the
 * next step within the same frame. Timed actions turn elapsed time into a progress from 0 to 1 and
 * apply it in update(). A null m_target means stopped: composites test it after each child's
 * advance(), because a child's effect may have stopped the whole tree.
 */
#include "engine/actions/Action.h"

#include "engine/base/Assert.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The pool takes over the reference from new, so whoever wants to keep the action must hold its
// own, as the composites do through their RefPtr members.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// The difference is taken in float, so it may be negative: 200 to 100 at 0.25 gives 175. Rounding
// to nearest turns 127.5 into 128. Progress must stay within 0 to 1, or the result may not fit a
// byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float progress) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * progress));
}

} // namespace

// Stores a plain pointer and takes no reference on the node.
void Action::startWithTarget(Node* target) {
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

// Resetting the clock here lets Repeat and RepeatForever run the same object again.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_finished = false;
}

float ActionInterval::advance(float dt) {
    float remaining = m_duration - m_elapsed;
    // A zero duration always ends here for dt of 0 or more, so the division below never sees it.
    if (dt >= remaining) {
        m_elapsed = m_duration;
        m_finished = true;
        // Passing exactly 1 makes the final state independent of frame lengths.
        update(1.0f);
        return dt - std::max(remaining, 0.0f);
    }
    m_elapsed += dt;
    update(m_elapsed / m_duration);
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

float ActionInstant::advance(float dt) {
    // Marked done before the effect runs, since the effect may stop this action or the composite
    // around it.
    m_done = true;
    execute();
    // Takes no time, so all of dt goes on to the next step.
    return dt;
}

DelayTime* DelayTime::create(float seconds) {
    return autoreleased(new DelayTime(seconds));
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, so an empty one counts as a step without effect.
    if (m_function) {
        m_function();
    }
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::execute() {
    if (m_target) {
        m_target->removeFromParentAndCleanup(true);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::execute() {
    if (m_target) {
        m_target->setVisible(true);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::execute() {
    if (m_target) {
        m_target->setVisible(false);
    }
}

// Sequence ---------------------------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (const FiniteTimeAction* action : actions) {
        total += action->getDuration();
    }
    return total;
}

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (const FiniteTimeAction* action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : FiniteTimeAction(totalDuration(actions)) {
    for (FiniteTimeAction* action : actions) {
        ZERB_ASSERT(action != nullptr, "Sequence: an action in the list is null");
        m_actions.emplace_back(action);
    }
}

// Only the first step is started; later ones start when their predecessor ends, so they read the
// node's state as it is then.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_current = 0;
    if (!m_actions.empty()) {
        m_actions[0]->startWithTarget(target);
    }
}

// Runs as many steps as dt covers. With steps of 0.1 and 0.5 s and dt 0.3, the first finishes and
// the second receives 0.2. An empty sequence returns dt untouched.
float Sequence::advance(float dt) {
    // A step may drop the last outside reference to this sequence; this one keeps the members
    // valid until the return.
    RefPtr<Sequence> keepAlive(this);
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        dt = action->advance(dt);
        if (m_target == nullptr) {
            // A step stopped this sequence (for example by removing the target): run nothing more.
            return 0;
        }
        if (!action->isDone()) {
            return 0;
        }
        // Stopping comes before the next start because stop() can still change the node: Blink
        // restores the visibility there.
        action->stop();
        ++m_current;
        if (m_current < m_actions.size()) {
            m_actions[m_current]->startWithTarget(m_target);
        }
    }
    return dt;
}

void Sequence::stop() {
    // At most the current step is running. It has no target if it was already stopped, and there
    // is no current step once the sequence has ended.
    if (m_current < m_actions.size() && m_actions[m_current]->getTarget()) {
        m_actions[m_current]->stop();
    }
    Action::stop();
}

// Spawn ------------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return autoreleased(new Spawn(std::vector<FiniteTimeAction*>(actions)));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : FiniteTimeAction(longestDuration(actions)) {
    for (FiniteTimeAction* action : actions) {
        ZERB_ASSERT(action != nullptr, "Spawn: an action in the list is null");
        m_actions.emplace_back(action);
    }
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& action : m_actions) {
        action->startWithTarget(target);
    }
}

// The child that finishes last leaves the least time, so the minimum is what the group did not
// use. Children with 0.1 and 0.2 s to go and dt 0.3 return 0.2 and 0.1, giving 0.1; one unfinished
// child makes it 0.
float Spawn::advance(float dt) {
    RefPtr<Spawn> keepAlive(this);
    float rest = dt;
    for (auto& action : m_actions) {
        if (action->isDone()) {
            continue;
        }
        rest = std::min(rest, action->advance(dt));
        if (m_target == nullptr) {
            return 0;
        }
        // Each child is stopped as soon as it ends, without waiting for the longer ones.
        if (action->isDone()) {
            action->stop();
        }
    }
    return rest;
}

// True for an empty group, which therefore ends at once.
bool Spawn::isDone() const {
    return std::all_of(m_actions.begin(), m_actions.end(),
                       [](const auto& action) { return action->isDone(); });
}

void Spawn::stop() {
    for (auto& action : m_actions) {
        if (action->getTarget()) {
            action->stop();
        }
    }
    Action::stop();
}

// Repeat -----------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return autoreleased(new Repeat(action, times));
}

// The action must not be null, as its duration is read here.
Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : FiniteTimeAction(action->getDuration() * static_cast<float>(times)), m_action(action), m_times(times) {}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = 0;
    if (m_times > 0) {
        m_action->startWithTarget(target);
    }
}

// Carries time across rounds: an inner action of 0.2 s with dt 0.5 completes two rounds and gets
// 0.1 into the third. With zero times the loop is skipped and dt is returned whole.
float Repeat::advance(float dt) {
    RefPtr<Repeat> keepAlive(this);
    while (m_done < m_times) {
        dt = m_action->advance(dt);
        if (m_target == nullptr) {
            return 0;
        }
        if (!m_action->isDone()) {
            return 0;
        }
        m_action->stop();
        ++m_done;
        if (m_done < m_times) {
            m_action->startWithTarget(m_target);
        }
    }
    return dt;
}

void Repeat::stop() {
    if (m_action->getTarget()) {
        m_action->stop();
    }
    Action::stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_action(action) {}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_action->startWithTarget(target);
}

// Restarts the inner action whenever it ends and spends the leftover time on the new round.
// Returns 0 in every case, so nothing placed after it in a sequence receives time.
float RepeatForever::advance(float dt) {
    RefPtr<RepeatForever> keepAlive(this);
    // An inner action that takes no time runs once per frame instead of looping without end.
    bool takesTime = m_action->getDuration() > 0;
    do {
        dt = m_action->advance(dt);
        if (m_target == nullptr || !m_action->isDone()) {
            return 0;
        }
        m_action->stop();
        m_action->startWithTarget(m_target);
    } while (takesTime && dt > 0);
    return 0;
}

void RepeatForever::stop() {
    if (m_action->getTarget()) {
        m_action->stop();
    }
    Action::stop();
}

// Movement, scale, opacity, colour -----------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

// Sets an absolute position, overriding whatever else moved the node since the last frame.
void MoveTo::update(float progress) {
    if (m_target) {
        m_target->setPosition(m_start + (m_end - m_start) * progress);
    }
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clearing this makes a repeated run add the full delta again from wherever the node stands.
    m_previous = Vec2{};
}

// Adds only the change since the last update, so other movement of the node is kept. For a delta
// of 10, progress 0.25 then 0.5 adds 2.5 each time.
void MoveBy::update(float progress) {
    if (m_target) {
        Vec2 now = m_delta * progress;
        m_target->setPosition(m_target->getPosition() + (now - m_previous));
        m_previous = now;
    }
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (m_target) {
        m_target->setScaleX(m_startX + (m_endX - m_startX) * progress);
        m_target->setScaleY(m_startY + (m_endY - m_startY) * progress);
    }
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return autoreleased(new ScaleBy(duration, factor));
}

// The end values depend on the start scale, which the base call must read first. Each start
// recomputes them, so repeating a factor of 2 from scale 1 reaches 2, then 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_factor;
    m_endY = m_startY * m_factor;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (m_target) {
        m_target->setOpacity(lerpByte(m_start, m_end, progress));
    }
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float progress) {
    if (m_target) {
        m_target->setColor({lerpByte(m_start.r, m_end.r, progress), lerpByte(m_start.g, m_end.g, progress),
                            lerpByte(m_start.b, m_end.b, progress)});
    }
}

Blink* Blink::create(float duration, unsigned times) {
    return autoreleased(new Blink(duration, times));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisibility = target->isVisible();
}

// Each blink takes one slice of the progress, hidden in the first half and visible in the second.
// With two blinks the slice is 0.5: hidden up to 0.25, visible until 0.5, then again.
void Blink::update(float progress) {
    // Zero blinks would divide by zero below. At full progress the visibility is left for stop()
    // to restore.
    if (m_target == nullptr || m_times == 0 || progress >= 1.0f) {
        return;
    }
    float slice = 1.0f / static_cast<float>(m_times);
    m_target->setVisible(std::fmod(progress, slice) > slice / 2);
}

// Restores the visibility even when interrupted midway; this must precede the base call, which
// clears m_target.
void Blink::stop() {
    if (m_target) {
        m_target->setVisible(m_originalVisibility);
    }
    ActionInterval::stop();
}

// Frame animation ----------------------------------------------------------------------------------

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    return autoreleased(new Animation(frames, delayPerFrame));
}

Animation::Animation(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
    : m_delayPerFrame(delayPerFrame) {
    for (SpriteFrame* frame : frames) {
        // Null frames are dropped, so update() can use any entry unchecked.
        if (frame) {
            m_frames.emplace_back(frame);
        }
    }
}

Animate* Animate::create(Animation* animation) {
    return autoreleased(new Animate(animation));
}

// The animation must not be null; its duration is read once, here.
Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), m_animation(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has this index, so the first update sets a frame even if it is number 0.
    m_shownIndex = static_cast<size_t>(-1);
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    // A target that is not a Sprite, or an animation without frames, just lets the time pass.
    if (sprite == nullptr || frames.empty()) {
        return;
    }
    // Splits the progress evenly: with 4 frames, 0.5 gives index 2. Progress 1 would give 4, so it
    // is capped at 3, the last frame.
    size_t index =
        std::min(frames.size() - 1, static_cast<size_t>(progress * static_cast<float>(frames.size())));
    if (index != m_shownIndex) {
        sprite->setSpriteFrame(frames[index].get());
        m_shownIndex = index;
    }
}

} // namespace engine
