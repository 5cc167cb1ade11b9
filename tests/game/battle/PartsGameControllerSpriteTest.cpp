/*
 * Drives a left and a right on-screen stick with simulated touches and checks the knob's position,
 * the touch each stick holds and the reports it sends. Both sticks share one recording delegate,
 * which tells them apart by tag. A touch that lands or ends is reported at once, while a held
 * stick reports again on each frame, so the tests count reports before and after stepping. Tests
 * that look at a single phase clear the record first. The last test checks that the sticks are
 * known to the shared virtual sticks while they are in the scene.
 */
#include "game/battle/PartsGameControllerSprite.h"

#include "BattleTestFixture.h"
#include "engine/input/VirtualSticks.h"
#include "engine/scene/SpriteFrame.h"
#include "game/battle/PartsGameControllerSpriteDelegate.h"
#include "host/desktop/DesktopControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One delegate call: `kind` is the name of the method called, `stick` the sender's tag (0 left, 1
// right) and `angle` is in degrees.
struct Report {
    std::string kind;
    int stick;
    float angle;
};

// Keeps the calls of both sticks in one list in order of arrival, so the last entry is the latest
// report of either stick.
class RecordingStickDelegate : public PartsGameControllerSpriteDelegate {
public:
    void touching(PartsGameControllerSprite* stick, float angle) override {
        reports.push_back({"touching", stick->getTag(), angle});
    }
    void touchEnd(PartsGameControllerSprite* stick, float angle) override {
        reports.push_back({"touchEnd", stick->getTag(), angle});
    }
    size_t count(const std::string& kind) const {
        size_t n = 0;
        for (const Report& report : reports) {
            n += report.kind == kind ? 1 : 0;
        }
        return n;
    }

    std::vector<Report> reports;
};

/// The two sticks where the battle puts them (the test window shows the design area's middle
/// 1136 × 639 points, so the visible origin is (0, 106.5)).
class PartsGameControllerSpriteTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        engine::VirtualSticks::instance().setBindings(DesktopControls::stickBindings());
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/battle-hd.plist"));
        engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
        // With the visible origin at (0, 106.5) the centres are (150, 256.5) and (986, 256.5).
        left = makeStick(true, 0, {origin.x + 150, origin.y + 150});
        right = makeStick(false, 1, {origin.x + 1136 - 150, origin.y + 150});
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }

    void TearDown() override {
        BattleTestFixture::TearDown();
        // The bindings sit in a shared instance that outlives the fixture, so they are emptied for
        // the tests that follow.
        engine::VirtualSticks::instance().setBindings({});
    }

    PartsGameControllerSprite* makeStick(bool isLeft, int tag, engine::Vec2 point) {
        PartsGameControllerSprite* stick = PartsGameControllerSprite::create(isLeft);
        // A failed creation is handed back as null for the assertions in SetUp to catch.
        if (stick == nullptr) {
            return nullptr;
        }
        stick->delegate = &delegate;
        stick->setPoint(point);
        stick->setTag(tag);
        scene->addChild(stick);
        return stick;
    }

    /// The knob's offset from the stick's centre.
    static engine::Vec2 knobOffset(const PartsGameControllerSprite* stick) {
        // The knob's position is measured in the stick's own space, so the anchor point is
        // subtracted to make the stick's centre zero.
        return stick->getKnob()->getPosition() - stick->getAnchorPointInPoints();
    }

    static engine::Vec2 centreOf(const PartsGameControllerSprite* stick) { return stick->getPosition(); }

    RecordingStickDelegate delegate;
    PartsGameControllerSprite* left = nullptr;
    PartsGameControllerSprite* right = nullptr;
};

// A touch offset from the stick's centre and the expected outcome. Angles run counterclockwise
// from the right: 90 is up, 270 is down.
struct AngleCase {
    const char* name;
    engine::Vec2 offset;
    float angle;
    /// Where the knob ends, relative to the stick's centre.
    engine::Vec2 knob;
};

// The stick picture is 200 points wide, so the knob travels at most 80 points.
const AngleCase ANGLE_CASES[] = {
    {"Centre", {0, 0}, 0, {0, 0}},
    {"RightInside", {30, 0}, 0, {30, 0}},
    {"UpInside", {0, 50}, 90, {0, 50}},
    {"OnTheCircle", {-80, 0}, 180, {-80, 0}},
    {"JustOutsideThePicture", {0, -110}, 270, {0, -80}},
    {"DiagonalFarOut", {150, 150}, 45, {80 * std::cos(0.785398163f), 80 * std::sin(0.785398163f)}},
    {"DownLeft", {-40, -40}, 225, {-40, -40}},
};

class StickAngleTest : public PartsGameControllerSpriteTest,
                       public ::testing::WithParamInterface<AngleCase> {};

TEST_P(StickAngleTest, AngleFollowsTheDirectionAndTheKnobStaysOnItsCircle) {
    const AngleCase& c = GetParam();
    // The report is expected with no frame in between. For the offset (150, 150), about 212 points
    // out, the knob is pulled back along the same direction to about (56.6, 56.6), which is 80
    // points from the centre.
    touch(engine::TouchPhase::Began, 1, centreOf(left) + c.offset);
    ASSERT_EQ(delegate.reports.size(), 1u);
    EXPECT_EQ(delegate.reports[0].kind, "touching");
    EXPECT_EQ(delegate.reports[0].stick, 0);
    EXPECT_NEAR(delegate.reports[0].angle, c.angle, 1e-3);
    EXPECT_NEAR(knobOffset(left).x, c.knob.x, 1e-3);
    EXPECT_NEAR(knobOffset(left).y, c.knob.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Offsets, StickAngleTest, ::testing::ValuesIn(ANGLE_CASES),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The area is a square reaching 200 points from the centre along each axis: (199, 199) is accepted
// although it is about 281 points away, while (201, 0) is refused.
TEST_F(PartsGameControllerSpriteTest, TouchAreaIsTwiceThePicture) {
    // Just outside the 200-point picture but within twice its size.
    touch(engine::TouchPhase::Began, 1, centreOf(left) + engine::Vec2{199, 199});
    EXPECT_EQ(left->getTouchId(), 1);
    touch(engine::TouchPhase::Ended, 1, centreOf(left));

    delegate.reports.clear();
    touch(engine::TouchPhase::Began, 2, centreOf(left) + engine::Vec2{201, 0});
    EXPECT_EQ(left->getTouchId(), -1);
    EXPECT_TRUE(delegate.reports.empty());
}

TEST_F(PartsGameControllerSpriteTest, TouchOutsideBothSticksMovesNothing) {
    // The left stick's area ends at x 350 and y 456.5 and the right one's begins at x 786, so this
    // point is in neither.
    touch(engine::TouchPhase::Began, 1, {400, 500});
    step(3);
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(left->getTouchId(), -1);
    EXPECT_EQ(right->getTouchId(), -1);
}

TEST_F(PartsGameControllerSpriteTest, DraggingFarKeepsTheKnobOnTheCircleAndReportsEveryFrame) {
    touch(engine::TouchPhase::Began, 1, centreOf(left));
    touch(engine::TouchPhase::Moved, 1, centreOf(left) + engine::Vec2{0, 600});
    // Moves are not reported at once; the next frame's report carries the new angle.
    EXPECT_EQ(delegate.reports.size(), 1u);
    EXPECT_NEAR(knobOffset(left).y, 80, 1e-3);
    EXPECT_NEAR(knobOffset(left).x, 0, 1e-3);
    step(3);
    // One report from the landing touch plus one for each of the three frames.
    ASSERT_EQ(delegate.count("touching"), 4u);
    EXPECT_NEAR(delegate.reports.back().angle, 90, 1e-3);
}

TEST_F(PartsGameControllerSpriteTest, KnobRestsAboveTheCentreUntilTheFirstRelease) {
    // Before any touch the knob sits 7 points above the centre; a release puts it exactly on the
    // centre, not back at this height.
    EXPECT_EQ(knobOffset(left), (engine::Vec2{0, 7}));
    touch(engine::TouchPhase::Began, 1, centreOf(left) + engine::Vec2{-40, 0});
    touch(engine::TouchPhase::Ended, 1, centreOf(left) + engine::Vec2{-40, 10});
    EXPECT_EQ(knobOffset(left), (engine::Vec2{0, 0}));
    ASSERT_EQ(delegate.reports.back().kind, "touchEnd");
    // The angle belongs to the point of release, about 166 degrees, and not to the 180 degrees of
    // the landing point.
    EXPECT_NEAR(delegate.reports.back().angle, std::atan2(10.0f, -40.0f) * 180 / 3.14159265f, 1e-3);
    step(2);
    // The single report is from the landing touch: no frame ran while the stick was held, and the
    // two after the release add none.
    EXPECT_EQ(delegate.count("touching"), 1u);
}

TEST_F(PartsGameControllerSpriteTest, TwoFingersHoldBothSticksEachFollowingItsOwnTouch) {
    touch(engine::TouchPhase::Began, 1, centreOf(left) + engine::Vec2{50, 0});
    touch(engine::TouchPhase::Began, 2, centreOf(right) + engine::Vec2{0, 50});
    EXPECT_EQ(left->getTouchId(), 1);
    EXPECT_EQ(right->getTouchId(), 2);
    touch(engine::TouchPhase::Moved, 2, centreOf(right) + engine::Vec2{-50, 0});
    EXPECT_NEAR(knobOffset(left).x, 50, 1e-3);

    delegate.reports.clear();
    step();
    ASSERT_EQ(delegate.reports.size(), 2u);
    for (const Report& report : delegate.reports) {
        // The expected angle is picked by tag, so the order in which the sticks report does not
        // matter. The right stick was dragged from up to left, hence 180.
        EXPECT_NEAR(report.angle, report.stick == 0 ? 0 : 180, 1e-3);
    }

    touch(engine::TouchPhase::Ended, 2, centreOf(right) + engine::Vec2{-50, 0});
    EXPECT_EQ(right->getTouchId(), -1);
    EXPECT_EQ(left->getTouchId(), 1);
    delegate.reports.clear();
    step();
    ASSERT_EQ(delegate.reports.size(), 1u);
    EXPECT_EQ(delegate.reports[0].stick, 0);
}

TEST_F(PartsGameControllerSpriteTest, TwoFingersLandingInOneEventTakeBothSticks) {
    engine::Touch first(1, centreOf(left) + engine::Vec2{10, 0});
    engine::Touch second(2, centreOf(right) + engine::Vec2{-10, 0});
    // Both touches arrive in one dispatch, so each stick has to find its own among them, whichever
    // comes first.
    engine::Director::instance().getEventDispatcher().dispatchTouches(engine::TouchPhase::Began,
                                                                      {&first, &second});
    EXPECT_EQ(left->getTouchId(), 1);
    EXPECT_EQ(right->getTouchId(), 2);
}

TEST_F(PartsGameControllerSpriteTest, ACancelledTouchReleasesTheStick) {
    touch(engine::TouchPhase::Began, 1, centreOf(left) + engine::Vec2{0, -30});
    touch(engine::TouchPhase::Cancelled, 1, centreOf(left) + engine::Vec2{0, -30});
    EXPECT_EQ(left->getTouchId(), -1);
    ASSERT_EQ(delegate.reports.back().kind, "touchEnd");
    // Straight down is -90 degrees from atan2 and is reported as 270. A cancelled touch ends with
    // the same kind of report as a lifted finger.
    EXPECT_NEAR(delegate.reports.back().angle, 270, 1e-3);
    size_t reports = delegate.reports.size();
    step(3);
    EXPECT_EQ(delegate.reports.size(), reports);
}

TEST_F(PartsGameControllerSpriteTest, ASecondTouchTakesTheStickOver) {
    touch(engine::TouchPhase::Began, 1, centreOf(left) + engine::Vec2{30, 0});
    touch(engine::TouchPhase::Began, 2, centreOf(left) + engine::Vec2{-30, 0});
    // The newest touch wins, even though the first finger is still down.
    EXPECT_EQ(left->getTouchId(), 2);
    // The first finger's end no longer concerns the stick.
    touch(engine::TouchPhase::Ended, 1, centreOf(left));
    EXPECT_EQ(delegate.count("touchEnd"), 0u);
    delegate.reports.clear();
    step();
    ASSERT_EQ(delegate.reports.size(), 1u);
    // The frame's report follows the second finger, on the left of the centre, and shows that the
    // stick is still held.
    EXPECT_NEAR(delegate.reports[0].angle, 180, 1e-3);
}

TEST_F(PartsGameControllerSpriteTest, SticksTellTheEngineWhereTheyAreForKeysAndGamepads) {
    engine::VirtualSticks& sticks = engine::VirtualSticks::instance();
    ASSERT_TRUE(sticks.hasStick(0));
    ASSERT_TRUE(sticks.hasStick(1));
    left->removeFromParent();
    right->removeFromParent();
    // The sticks are looked up only after a frame, so the test does not require them to be
    // forgotten at the moment of removal.
    step();
    EXPECT_FALSE(sticks.hasStick(0));
    EXPECT_FALSE(sticks.hasStick(1));
}

} // namespace
