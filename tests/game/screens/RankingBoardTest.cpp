/*
 * Checks the ranking list that the home screen builds when its ranking client parses an answer.
 * Most tests open the home screen, hand JSON straight to the shared DataManagerHome through
 * receive(), and read the rows back from the node tree; one lets a local HTTP server supply the
 * answer instead. The container is null until a ranking has arrived, so rows() and scrollView()
 * may be called only after that. Other tests cover drawing order and touches when an overlay was
 * opened before the answer came, the offline caption, and a single row built without the home
 * screen.
 */
#include "../online/MainLoopPump.h"
#include "SceneHomeTestFixture.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/PartsHomeRankingCellLayer.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/SceneShop.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Marks the rank and the name in the player's own row; the score in that row stays white.
constexpr engine::Color3B ORANGE{255, 127, 0};

/// A ranking answer with `count` entries named P1, P2 … with falling scores.
std::string answerWith(int count, int myRank) {
    // For k = 3 the loop adds {"name":"P3","score":"99997","rank":"3"}. Scores and ranks are sent
    // as JSON strings, while the player's rank is a bare number.
    std::string entries;
    for (int k = 1; k <= count; ++k) {
        // The comma goes before each entry but the first, so a count of 0 gives an empty array and
        // no trailing comma can occur. The std::string is needed because two string literals
        // cannot be joined with +.
        entries += (k > 1 ? "," : "") + std::string(R"({"name":"P)") + std::to_string(k) + R"(","score":")" +
                   std::to_string(100000 - k) + R"(","rank":")" + std::to_string(k) + R"("})";
    }
    return R"({"world_normal":[)" + entries + R"(],"myrank_normal":)" + std::to_string(myRank) + "}";
}

/// What a ranking row shows: rank, name and score.
struct Shown {
    // Held as displayed text, not as numbers, so that a missing thousands separator fails the
    // comparison too.
    std::string num;
    std::string name;
    std::string score;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown.
// Without it a failed comparison would not print the fields readably.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << '{' << shown.num << ", \"" << shown.name << "\", " << shown.score << '}';
}

// Adds ways to feed in an answer and to read back what the screen shows. The home screen must be
// open before the helpers that use it are called.
class RankingBoardTest : public zerbtest::SceneHomeTestFixture {
protected:
    // Skips the network: the tests inspect the board right after this call, without running a
    // frame in between.
    void receive(const std::string& answer) { DataManagerHome::sharedDataManager()->jsonParse(answer); }

    // Keeps the order of the container's children, which the tests rely on: the entries as they
    // came in the answer, then the player's row last. Children of another type are skipped. The
    // container is dereferenced unchecked, so a board must exist.
    std::vector<PartsHomeRankingCellLayer*> rows() const {
        std::vector<PartsHomeRankingCellLayer*> found;
        for (engine::Node* child : home->getRankingContainer()->getChildren()) {
            if (auto* row = dynamic_cast<PartsHomeRankingCellLayer*>(child)) {
                found.push_back(row);
            }
        }
        return found;
    }

    static Shown shown(PartsHomeRankingCellLayer* row) {
        return {row->getLabelNum()->getString(), row->getLabelName()->getString(),
                row->getLabelScore()->getString()};
    }

    // The container sits directly inside the scroll view. The cast gives null if its parent is of
    // another type, hence the check in the tests that go on to use the view at length.
    engine::ScrollView* scrollView() const {
        return dynamic_cast<engine::ScrollView*>(home->getRankingContainer()->getParent());
    }
};

TEST_F(RankingBoardTest, NoBoardBeforeTheFirstAnswer) {
    ASSERT_NE(openHome(), nullptr);
    // Lets the screen run for a while, so that a board built by a scheduled step and not by the
    // opening itself would be noticed too.
    step(60);
    EXPECT_EQ(home->getChildByTag(SceneHome::TAG_RANKING_BOARD), nullptr);
    EXPECT_EQ(home->getRankingContainer(), nullptr);
}

TEST_F(RankingBoardTest, AnEmptyRankingShowsOnlyThePlayerAtTheTop) {
    // The player's row takes its score from this key; the answer carries only the player's rank.
    SaveKeys::highScore.write(48620);
    ASSERT_NE(openHome(), nullptr);
    receive(R"({"world_normal":[],"myrank_normal":7})");
    ASSERT_NE(home->getRankingContainer(), nullptr);
    // The container is 65 high per row plus 10: 65 + 10 = 75 for the player alone, and 11 × 65 +
    // 10 = 725 for the eleven rows of the next test.
    EXPECT_EQ(home->getRankingContainer()->getContentSize(), (engine::Size{400, 75}));
    std::vector<PartsHomeRankingCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(shown(list[0]), (Shown{"7", "あなた", "48,620"}));
    // The frame is 380 wide at x 206: rows start at 16, the first 96 below the container's top.
    EXPECT_EQ(list[0]->getPosition(), (engine::Vec2{16, 75 - 64 - 32}));
    EXPECT_EQ(list[0]->getLabelName()->getColor(), ORANGE);
    EXPECT_EQ(list[0]->getLabelNum()->getColor(), ORANGE);
    EXPECT_EQ(list[0]->getLabelScore()->getColor(), engine::Color3B::WHITE);
    // A container lower than the view shows at the view's top.
    EXPECT_FLOAT_EQ(scrollView()->getContentOffset().y, -(75 - 0.98f * 400));
}

TEST_F(RankingBoardTest, TenEntriesAreFollowedByThePlayer) {
    ASSERT_NE(openHome(), nullptr);
    receive(answerWith(10, 42));
    EXPECT_EQ(home->getRankingContainer()->getContentSize(), (engine::Size{400, 725}));
    std::vector<PartsHomeRankingCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 11u);
    for (size_t k = 0; k < 10; ++k) {
        // The first row lies 96 below the top, 725 - 96 = 629, and each further row 65 lower, so
        // the tenth is at 629 - 585 = 44.
        EXPECT_EQ(list[k]->getPosition(), (engine::Vec2{16, 629 - 65.0f * static_cast<float>(k)})) << k;
        EXPECT_EQ(shown(list[k]).name, "P" + std::to_string(k + 1));
        EXPECT_EQ(list[k]->getLabelName()->getColor(), engine::Color3B::WHITE) << k;
    }
    // Ten steps of 65 separate the first entry from the player's row, which ends at 629 - 650 =
    // -21, the same height as when it is the only row.
    EXPECT_FLOAT_EQ(list[0]->getPositionY() - list[10]->getPositionY(), 650);
    // No high score was written in this test, so the player's score shows as 0.
    EXPECT_EQ(shown(list[10]), (Shown{"42", "あなた", "0"}));

    engine::ScrollView* scroll = scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->getViewSize().width, 380);
    EXPECT_FLOAT_EQ(scroll->getViewSize().height, 0.98f * 400);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 16);
    EXPECT_FLOAT_EQ(scroll->getPositionY(), 460 - 0.49f * 400);
    EXPECT_FLOAT_EQ(scroll->getContainerSize().height, 725);
    // The view is 392 high, so the offset is -(725 - 392) = -333, which lines up the container's
    // top with the view's top. For a 75-point container the same formula gives +317.
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, -(725 - 0.98f * 400));
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(scroll->getLocalZOrder(), 1);
    engine::Node* holder = scroll->getParent();
    EXPECT_EQ(holder, home->getChildByTag(SceneHome::TAG_RANKING_BOARD));
    // The holder is fully transparent while the rows inside it stay opaque, so its opacity must
    // not be passed down to its children.
    EXPECT_EQ(holder->getDisplayedOpacity(), 0);
    EXPECT_EQ(list[0]->getLabelScore()->getDisplayedOpacity(), 255)
        << "the clear holder must not hide the rows";
}

TEST_F(RankingBoardTest, EntriesShowTheirTextsAsNumbers) {
    struct Case {
        const char* entry;
        Shown expected;
    };
    // Digits are read up to the first other character, so "12x" shows 12 and "abc" shows 0. Keys
    // match in the other letter cases tried here, bare numbers work like strings, and missing
    // fields give 0 or an empty name.
    const Case cases[] = {
        {R"({"name":"Rocky","score":"1902560","rank":"12"})", {"12", "Rocky", "1,902,560"}},
        {R"({"name":"","score":"5","rank":"1"})", {"1", "", "5"}},
        {R"({"name":"むしむしハンター","score":"12x","rank":"abc"})", {"0", "むしむしハンター", "12"}},
        {R"({"NAME":"upper","Score":7,"RANK":3})", {"3", "upper", "7"}},
        {R"({})", {"0", "", "0"}},
    };
    for (const Case& c : cases) {
        // The home screen is opened anew for each case, because a board that is already built
        // ignores later answers.
        ASSERT_NE(openHome(), nullptr);
        receive(std::string(R"({"world_normal":[)") + c.entry + R"(],"myrank_normal":1})");
        std::vector<PartsHomeRankingCellLayer*> list = rows();
        // One row for the entry and one for the player.
        ASSERT_EQ(list.size(), 2u) << c.entry;
        EXPECT_EQ(shown(list[0]), c.expected) << c.entry;
        closeHome();
    }
}

TEST_F(RankingBoardTest, LongNamesStopShortOfTheScore) {
    // Names reach 32 characters; the widest glyphs then run far past the row's 360 points.
    const std::string longName = "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ";
    ASSERT_NE(openHome(), nullptr);
    // The raw string is closed around longName so that the name can be spliced into the JSON. The
    // long score makes the space left for the name as tight as possible in this test.
    receive(R"({"world_normal":[{"name":")" + longName + R"(","score":"123456789","rank":"1"},)" +
            R"({"name":"Rocky","score":"5","rank":"2"}],"myrank_normal":1})");
    std::vector<PartsHomeRankingCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 3u);
    for (PartsHomeRankingCellLayer* row : list) {
        // A bounding box is given in the space of the node's parent. The name hangs on the row and
        // the score on the row's first child, so the comparison needs that child to share the
        // row's origin.
        engine::Rect name = row->getLabelName()->getBoundingBox();
        EXPECT_LT(name.getMaxX(), row->getLabelScore()->getBoundingBox().getMinX()) << shown(row).name;
    }
    EXPECT_EQ(shown(list[0]).name, longName) << "the name is kept whole behind its shortened picture";
    // The reference label has no outline. An outline of width 1 adds a point on either side, which
    // is the 2 added here.
    EXPECT_FLOAT_EQ(list[1]->getLabelName()->getContentSize().width,
                    engine::SystemLabel::create("Rocky", "HiraKakuProN-W6", 20)->getContentSize().width + 2)
        << "a short name is shown whole (with its outline)";
}

TEST_F(RankingBoardTest, ThePlayersRowShowsTheStoredHighScore) {
    SaveKeys::highScore.write(1234567);
    ASSERT_NE(openHome(), nullptr);
    // The entry has the same rank as the player but another score, so a player's row filled from
    // the answer would show 999 and fail.
    receive(R"({"world_normal":[{"name":"me","score":"999","rank":"1"}],"myrank_normal":1})");
    std::vector<PartsHomeRankingCellLayer*> list = rows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(shown(list[0]).score, "999");
    EXPECT_EQ(shown(list[1]), (Shown{"1", "あなた", "1,234,567"}));
}

TEST_F(RankingBoardTest, ALaterAnswerChangesNothingOnScreen) {
    ASSERT_NE(openHome(), nullptr);
    receive(answerWith(3, 4));
    // Remembered so that a container which was rebuilt, and not merely left alone, is noticed
    // below.
    engine::Layer* container = home->getRankingContainer();
    receive(answerWith(8, 9));
    EXPECT_EQ(home->getRankingContainer(), container);
    // Three entries and the player from the first answer; the second one would have given nine
    // rows.
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(shown(rows()[3]).num, "4");
    // Counted by hand because getChildByTag returns a single node and would hide a second board
    // with the same tag.
    size_t holders = 0;
    for (engine::Node* child : home->getChildren()) {
        holders += child->getTag() == SceneHome::TAG_RANKING_BOARD ? 1 : 0;
    }
    EXPECT_EQ(holders, 1u);
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 9) << "the client keeps the new values";
}

TEST_F(RankingBoardTest, TheBoardRisesWithTheLayout) {
    // In this window the layout is lifted by 60 points. At the default size the lift is 0, and a
    // board that ignored the layout's position could go unnoticed.
    engine::Director::instance().setFrameSize({1136, 500});
    ASSERT_NE(openHome(), nullptr);
    receive(answerWith(2, 3));
    engine::Node* board = home->getChildByTag(SceneHome::TAG_RANKING_BOARD);
    EXPECT_EQ(board->getPosition(), home->getLayoutRoot()->getPosition());
    EXPECT_FLOAT_EQ(board->getScale(), home->getLayoutRoot()->getScale());
}

TEST_F(RankingBoardTest, TheRankingServersAnswerBuildsTheBoard) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer{200, answerWith(5, 6)};
    });
    // Has to come before openHome(), since opening the screen is what sends the request.
    RankingServer::setBaseUrl(server.getBaseUrl());
    ASSERT_NE(openHome(), nullptr);
    // HTTP answers are delivered by engine frames, so the test must keep the main loop running
    // while it waits; sleeping alone would never bring the board. The wait gives up after five
    // seconds.
    ASSERT_TRUE(pumpUntil([this] { return home->getChildByTag(SceneHome::TAG_RANKING_BOARD) != nullptr; }));
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].path, "/Zerb/ranking_json.php");
    EXPECT_EQ(server.getRequests()[0].body, "uid=0");
    EXPECT_EQ(rows().size(), 6u);
}

/// Numbers every node under `node` in the order they are drawn (children below z-order 0 before
/// their parent, the others after it).
void numberInDrawingOrder(engine::Node* node, std::map<const engine::Node*, size_t>& order) {
    // Relies on getChildren() being sorted by z-order. With children at -1, 0 and 1, all without
    // children, the first gets 0, the node itself 1, and the other two get 2 and 3.
    bool numberedSelf = false;
    for (engine::Node* child : node->getChildren()) {
        if (!numberedSelf && child->getLocalZOrder() >= 0) {
            // The right side of an assignment is evaluated first, so size() is read before
            // operator[] inserts the node, and the numbers start at 0 without gaps.
            order[node] = order.size();
            numberedSelf = true;
        }
        numberInDrawingOrder(child, order);
    }
    // Reached by a node without children, or with children below z-order 0 only: it is drawn last
    // in its own subtree.
    if (!numberedSelf) {
        order[node] = order.size();
    }
}

/// True when all of `below`, its children included, is drawn before `above`.
bool isDrawnBeneath(engine::Node* below, const engine::Node* above, engine::Node* root) {
    std::map<const engine::Node*, size_t> order;
    numberInDrawingOrder(root, order);
    // Used only as the set of nodes under `below`; its numbers are local to that subtree and must
    // not be compared with those in `order`.
    std::map<const engine::Node*, size_t> belowOrder;
    numberInDrawingOrder(below, belowOrder);
    for (const auto& [node, unused] : belowOrder) {
        // at() throws if a node is not under `root`, so both nodes must belong to the tree passed
        // in.
        if (order.at(node) > order.at(above)) {
            return false;
        }
    }
    return true;
}

struct LateAnswerCase {
    // Also becomes the last part of the test's name, so it has to consist of letters and digits
    // and differ from case to case.
    const char* overlay;
    /// The home button that opens it; 0 for the mission pop-up, which the mission check raises.
    int button;
    int overlayTag;
};

void PrintTo(const LateAnswerCase& c, std::ostream* out) {
    *out << c.overlay;
}

// Takes the board helpers from the first base and GetParam() from the second, as TEST_P requires.
class RankingBoardLateAnswerTest : public RankingBoardTest,
                                   public testing::WithParamInterface<LateAnswerCase> {};

TEST_P(RankingBoardLateAnswerTest, TheBoardStaysBeneathAnOverlayOpenedBeforeTheAnswer) {
    ASSERT_NE(openHome(), nullptr);
    if (GetParam().button != 0) {
        pressHomeButton(GetParam().button);
    } else {
        home->showMissionCompPopUp(0);
    }
    engine::Node* overlay = home->getChildByTag(GetParam().overlayTag);
    ASSERT_NE(overlay, nullptr);

    // The overlay is already a child of the home screen here. At an equal z-order, the board,
    // being added later, would be drawn over it.
    receive(answerWith(10, 11));
    engine::Node* board = home->getChildByTag(SceneHome::TAG_RANKING_BOARD);
    ASSERT_NE(board, nullptr);
    // Together the two checks fix the order from back to front: layout, board, overlay.
    EXPECT_TRUE(isDrawnBeneath(board, overlay, scene));
    EXPECT_TRUE(isDrawnBeneath(home->getLayoutRoot(), board, scene)) << "the rows lie on the board's frame";

    // A finger dragged over the board belongs to the overlay: the list does not scroll.
    engine::ScrollView* list = scrollView();
    // Eleven rows make a 725-point container in a 392-point view, so the list has room to scroll
    // and an unchanged offset means that the drag did not reach it.
    const engine::Vec2 offset = list->getContentOffset();
    const engine::Vec2 start = list->convertToWorldSpace({100, 100});
    touch(engine::TouchPhase::Began, 0, start);
    for (float y = 10; y <= 200; y += 10) {
        touch(engine::TouchPhase::Moved, 0, start + engine::Vec2{0, y});
    }
    touch(engine::TouchPhase::Ended, 0, start + engine::Vec2{0, 200});
    // Gives a scroll that continues after the finger is lifted the time to show.
    step(30);
    EXPECT_EQ(list->getContentOffset(), offset);
}

INSTANTIATE_TEST_SUITE_P(Overlays, RankingBoardLateAnswerTest,
                         testing::Values(LateAnswerCase{"shop", 31, SceneHome::TAG_SHOP},
                                         LateAnswerCase{"missions", 32, SceneHome::TAG_MISSION},
                                         LateAnswerCase{"help", 70, SceneHome::TAG_HELP},
                                         LateAnswerCase{"levelUp", 80, SceneHome::TAG_LEVEL_UP},
                                         LateAnswerCase{"missionPopUp", 0, SceneHome::TAG_POPUP_MISSION}),
                         [](const testing::TestParamInfo<LateAnswerCase>& paramInfo) {
                             return paramInfo.param.overlay;
                         });

/// The box `node` covers on the screen.
engine::Rect screenBox(const engine::Node& node) {
    // Mapping the content rectangle to world space makes boxes comparable even when their nodes
    // have different parents and scales.
    const engine::Size size = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

TEST_F(RankingBoardTest, WithoutARankingTheFrameSaysOfflineUntilOneArrives) {
    struct Case {
        const char* what;
        /// Given to the ranking client at once; empty: the unreachable server's failure is awaited.
        std::string answer;
    };
    // The first case waits for a real connection failure; the second hands the parser a text that
    // is not JSON. Both must lead to the same caption.
    const Case cases[] = {{"unreachable server", ""}, {"answer without a ranking", "<html>busy</html>"}};
    for (const Case& c : cases) {
        ASSERT_NE(openHome(), nullptr) << c.what;
        if (c.answer.empty()) {
            ASSERT_TRUE(pumpUntil([this] {
                return home->getChildByTag(SceneHome::TAG_RANKING_OFFLINE) != nullptr;
            })) << c.what;
        } else {
            receive(c.answer);
        }
        engine::Node* holder = home->getChildByTag(SceneHome::TAG_RANKING_OFFLINE);
        ASSERT_NE(holder, nullptr) << c.what;
        ASSERT_EQ(holder->getChildrenCount(), 1u) << c.what;
        auto* caption = dynamic_cast<engine::Label*>(*holder->getChildren().begin());
        ASSERT_NE(caption, nullptr) << c.what;
        EXPECT_EQ(caption->getString(), "オフライン") << c.what;
        const engine::Rect frame = screenBox(*home->getLayoutRoot()->getChildByTag(61));
        const engine::Rect box = screenBox(*caption);
        // The boxes are upright rectangles, so two opposite corners inside the frame mean that the
        // whole caption is inside.
        EXPECT_TRUE(frame.containsPoint({box.getMinX(), box.getMinY()}) &&
                    frame.containsPoint({box.getMaxX(), box.getMaxY()}))
            << c.what;
        EXPECT_EQ(home->getChildByTag(SceneHome::TAG_RANKING_BOARD), nullptr) << c.what;

        // A ranking that arrives late must both remove the caption and build the board: two
        // entries and the player.
        receive(answerWith(2, 3));
        EXPECT_EQ(home->getChildByTag(SceneHome::TAG_RANKING_OFFLINE), nullptr) << c.what;
        EXPECT_EQ(rows().size(), 3u) << c.what;
        // Once a board exists, a bad answer must not bring the caption back.
        receive("not json");
        EXPECT_EQ(home->getChildByTag(SceneHome::TAG_RANKING_OFFLINE), nullptr)
            << c.what << ": the board stays";
        closeHome();
    }
}

TEST_F(RankingBoardTest, ABuyButtonOverTheBoardStillBuysAfterALateAnswer) {
    ASSERT_NE(openHome(), nullptr);
    pressHomeButton(31);
    auto* shop = dynamic_cast<SceneShop*>(home->getChildByTag(SceneHome::TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    receive(answerWith(10, 11));

    // The first cell's buy button lies over the board on the left.
    ASSERT_NE(shop->getCell(1), nullptr);
    engine::Node* buy = shop->getCell(1)->getBuyButton();
    ASSERT_NE(buy, nullptr);
    const engine::Vec2 where = worldPositionOf(buy);
    engine::Node* board = scrollView();
    // Makes sure that the button really overlaps the list; otherwise the tap below would prove
    // nothing about the two competing for it. The point is converted to the parent's space because
    // the bounding box is given in it.
    ASSERT_TRUE(board->getBoundingBox().containsPoint(board->getParent()->convertToNodeSpace(where)));

    tap(where);
    EXPECT_NE(shop->getChildByTag(0), nullptr) << "the purchase question opens";
}

TEST_F(RankingBoardTest, ARowNamesItsPlayerInTheSystemFontOnThePlaceholder) {
    // Built without the home screen, so the texts checked first are the row's defaults before any
    // setter has run.
    PartsHomeRankingCellLayer* row = PartsHomeRankingCellLayer::create();
    ASSERT_NE(row, nullptr);
    engine::SystemLabel* name = row->getLabelName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getParent(), row);
    EXPECT_EQ(name->getString(), "名無しさん");
    EXPECT_EQ(name->getFontName(), "HiraKakuProN-W6");
    EXPECT_FLOAT_EQ(name->getFontSize(), 20);
    EXPECT_EQ(name->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(name->getOutlineWidth(), 1);
    EXPECT_EQ(name->getOutlineColor(), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(name->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(name->getVerticalAlignment(), engine::TextVAlignment::Top);
    // The row's first child holds the layout: tag 2 is the rank, tag 4 the score, and tag 3 a
    // hidden label that lends its position and anchor to the system-font name.
    engine::Node* placeholder = (*row->getChildren().begin())->getChildByTag(3);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(name->getPosition(), placeholder->getPosition());
    EXPECT_EQ(name->getAnchorPoint(), placeholder->getAnchorPoint());
    EXPECT_EQ(row->getLabelNum(), (*row->getChildren().begin())->getChildByTag(2));
    EXPECT_EQ(row->getLabelScore(), (*row->getChildren().begin())->getChildByTag(4));

    // The rank is shown plain and the score with separators, so the same number must give 1234 and
    // 1,234.
    row->setNum(1234);
    row->setScore(1234);
    // An empty name empties the label; it does not bring back the default text.
    row->setName("");
    EXPECT_EQ(row->getLabelNum()->getString(), "1234");
    EXPECT_EQ(row->getLabelScore()->getString(), "1,234");
    EXPECT_EQ(name->getString(), "");
}

} // namespace
