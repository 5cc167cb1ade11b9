// Every screen of the game on every screen shape from a 4:3 tablet to a 21:9 phone: nothing that
// shows information or takes a tap may lie outside the visible area, and the sticks stay in the
// lower corners under the thumbs.
//
// With ZERB_SCREEN_SHAPES_DIR set to a folder, each case also draws its screen into
// "<screen>-<shape>.png" there; tools/screen_shapes_sheet makes the contact sheet of them.
#include "../growth/LevelUpLayerAnswers.h"
#include "SceneHomeTestFixture.h"
#include "ShownNodes.h"
#include "engine/data/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/text/Translations.h"
#include "engine/ui/ImageView.h"
#include "game/app/SceneTitle.h"
#include "game/battle/PartsGameCharacterSprite.h"
#include "game/battle/PartsGameEnemySprite.h"
#include "game/battle/SceneGame.h"
#include "game/growth/PartsGameLevelUpLayer.h"
#include "game/screens/PartsShopCellLayer.h"
#include "game/screens/SceneHelp.h"
#include "game/screens/SceneResult.h"
#include "game/screens/SceneShop.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>

namespace {

struct Shape {
    const char* name;
    engine::Size pixels;
};

const Shape SHAPES[] = {
    {"4x3", {1024, 768}},     {"16x10", {1280, 800}}, {"16x9", {1920, 1080}},
    {"19_5x9", {2340, 1080}}, {"20x9", {2400, 1080}}, {"21x9", {2520, 1080}},
};

enum class Screen {
    Title,
    Battle,
    Combo,
    Pause,
    QuitQuestion,
    SkipNotice,
    LevelUp,
    LevelUpExplanation,
    LevelUpQuestion,
    Help,
    Result,
    Home,
    HomeOffline,
    MissionCleared,
    Shop,
    ShopQuestion,
    Missions,
};

struct ScreenCase {
    const char* name;
    Screen screen;
};

const ScreenCase SCREENS[] = {
    {"title", Screen::Title},
    {"battle", Screen::Battle},
    {"combo", Screen::Combo},
    {"pause", Screen::Pause},
    {"quitQuestion", Screen::QuitQuestion},
    {"skipNotice", Screen::SkipNotice},
    {"levelUp", Screen::LevelUp},
    {"levelUpExplanation", Screen::LevelUpExplanation},
    {"levelUpQuestion", Screen::LevelUpQuestion},
    {"help", Screen::Help},
    {"result", Screen::Result},
    {"home", Screen::Home},
    {"homeOffline", Screen::HomeOffline},
    {"missionCleared", Screen::MissionCleared},
    {"shop", Screen::Shop},
    {"shopQuestion", Screen::ShopQuestion},
    {"missions", Screen::Missions},
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

void PrintTo(const ScreenCase& screen, std::ostream* os) {
    *os << screen.name;
}

/// The arena scrolls under the robot and the full-screen backgrounds are made to be cropped.
bool isScenery(const engine::Node& node) {
    if (node.getClassName() == "TMXTiledMap") {
        return true;
    }
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite != nullptr &&
           (sprite->getSpriteFrameName() == "bg.png" || sprite->getSpriteFrameName() == "top.png");
}

class ScreenShapesTest : public zerbtest::SceneHomeTestFixture,
                         public testing::WithParamInterface<std::tuple<ScreenCase, Shape>> {
protected:
    void SetUp() override {
        SceneHomeTestFixture::SetUp();
        SaveKeys::helpFinished.write(screen().screen == Screen::Help ? 0 : 1);
        engine::Director::instance().setFrameSize(shape().pixels);
    }

    const ScreenCase& screen() const { return std::get<0>(GetParam()); }
    const Shape& shape() const { return std::get<1>(GetParam()); }

    /// Builds the screen in the test scene as the player meets it.
    void build() {
        switch (screen().screen) {
        case Screen::Title:
            scene->addChild(SceneTitle::create());
            break;
        case Screen::Battle:
            startBattle();
            // The combo display fades in with the second quick kill.
            header()->getChildByTag(3)->setOpacity(255);
            break;
        case Screen::Combo:
            showComboAtItsPop();
            break;
        case Screen::Pause:
            startBattle()->tapPause();
            break;
        case Screen::QuitQuestion:
            startBattle()->tapPause();
            battle->tapNegativeButton(
                dynamic_cast<engine::Layer*>(battle->getChildByTag(SceneGame::TAG_POPUP_PAUSE)));
            break;
        case Screen::SkipNotice:
            SaveKeys::bestStagesCleared.write(5);
            startBattle();
            step(3 * 60 + 10);
            break;
        case Screen::LevelUp:
        case Screen::LevelUpExplanation:
        case Screen::LevelUpQuestion:
            openLevelUp();
            break;
        case Screen::Help:
            startBattle();
            break;
        case Screen::Result:
            showResult();
            break;
        case Screen::Home:
            openHomeWithRanking();
            break;
        case Screen::HomeOffline:
            ASSERT_NE(openHome(), nullptr);
            home->onRankingUnavailable();
            break;
        case Screen::MissionCleared:
            openHomeWithRanking();
            home->showMissionCompPopUp(38);
            break;
        case Screen::Shop:
        case Screen::ShopQuestion:
            openHomeWithRanking();
            pressHomeButton(31);
            if (screen().screen == Screen::ShopQuestion) {
                auto* shop = dynamic_cast<SceneShop*>(home->getChildByTag(SceneHome::TAG_SHOP));
                shop->onTapBuyBtn(shop->getCell(1));
            }
            break;
        case Screen::Missions:
            openHomeWithRanking();
            pressHomeButton(32);
            break;
        }
        step(2);
    }

    SceneGame* startBattle() {
        battle = SceneGame::create();
        scene->addChild(battle);
        return battle;
    }

    engine::Node* header() const {
        for (engine::Node* child : battle->getChildren()) {
            if (child->getChildByTag(2317) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    /// A long combo: a dozen bugs squashed around the robot, their points rising over each other,
    /// the four-digit count at the height of its pop.
    void showComboAtItsPop() {
        startBattle();
        DataManagerGame::sharedDataManager()->setComboCount(1987);
        const engine::Vec2 robot = battle->getCharacter()->getPosition();
        for (int k = 0; k < 12; ++k) {
            PartsGameEnemySprite* bug = PartsGameEnemySprite::create(PartsGameEnemySprite::KIND_NORMAL);
            const int row = k / 4;
            bug->setPosition(robot + engine::Vec2(static_cast<float>(k % 4 - 1.5f) * 30,
                                                  static_cast<float>(row - 1) * 22));
            battle->enemyDead(bug);
            step(1);
        }
        // The last kill's pop peaks 0.1 s after it, with the two frames every screen is given.
        step(3);
    }

    void openLevelUp() {
        SaveKeys::levelUpExplanationSeen.write(screen().screen == Screen::LevelUpExplanation ? 0 : 1);
        SaveKeys::unspentStatusPoints.write(4);
        startBattle();
        auto* layer = PartsGameLevelUpLayer::create();
        battle->addChild(layer, SceneGame::Z_LEVEL_UP_LAYER, SceneGame::TAG_LEVEL_UP_LAYER);
        if (screen().screen == Screen::LevelUpQuestion) {
            layer->tapBtn(zerbtest::levelUpConfirmButton(layer));
        }
    }

    void showResult() {
        startBattle();
        DataManagerGame* data = DataManagerGame::sharedDataManager();
        data->setScoreCount(1234567);
        data->setKillCount(345);
        data->setCoinCount(890);
        data->setWaveClearCount(12);
        battle->showResult();
        SceneResult* result = nullptr;
        for (engine::Node* child : battle->getChildren()) {
            result = result != nullptr ? result : dynamic_cast<SceneResult*>(child);
        }
        ASSERT_NE(result, nullptr);
        for (engine::Node* child : result->getChildren()) {
            if (engine::Node* skip = child->getChildByTag(SceneResult::TAG_SKIP)) {
                result->tapBtn(skip);
            }
        }
        step(60, 1.0f / 30);
    }

    void openHomeWithRanking() {
        ASSERT_NE(openHome(), nullptr);
        std::string entries;
        for (int k = 1; k <= 10; ++k) {
            entries += (k > 1 ? "," : "") + std::string(R"({"name":"むしむしハンター)") + std::to_string(k) +
                       R"(","score":")" + std::to_string(9876543 - k * 1000) + R"(","rank":")" +
                       std::to_string(k) + R"("})";
        }
        DataManagerHome::sharedDataManager()->jsonParse(R"({"world_normal":[)" + entries +
                                                        R"(],"myrank_normal":123})");
    }

    void drawIfAsked() const {
        const char* folder = std::getenv("ZERB_SCREEN_SHAPES_DIR");
        if (folder == nullptr) {
            return;
        }
        auto target = engine::OffscreenRenderer::create(static_cast<int>(shape().pixels.width),
                                                        static_cast<int>(shape().pixels.height));
        ASSERT_NE(target, nullptr);
        const std::string language = engine::Translations::instance().getLanguage();
        EXPECT_TRUE(target->renderFrameToPng(std::string(folder) + "/" +
                                             (language.empty() ? "" : language + "-") + screen().name + "-" +
                                             shape().name + ".png"));
    }

    SceneGame* battle = nullptr;
};

/// Letters lower than this, in design points, are hard to read on a phone held at arm's length.
constexpr float SMALLEST_TEXT_POINTS = 18;
/// Screens no wider than 16:9 show their layouts at their design size; wider ones shrink them
/// as a whole into the band they show, which their letters' design size does not change.
bool showsLayoutsAtDesignSize() {
    return zerbtest::visibleArea().size.height >= 1136.0f * 9 / 16 - 0.5f;
}

/// A text keeps this far from the edges of the picture it is written on (its outline).
constexpr float TEXT_MARGIN_POINTS = 2;

TEST_P(ScreenShapesTest, EverythingShownLiesOnTheScreenAndEveryTextInItsPanel) {
    build();
    drawIfAsked();
    const std::vector<zerbtest::ShownNode> outside =
        zerbtest::nodesOutside(zerbtest::shownNodes(scene, isScenery), zerbtest::visibleArea());
    EXPECT_TRUE(outside.empty()) << "outside the visible area " << zerbtest::visibleArea().origin.y << " - "
                                 << zerbtest::visibleArea().getMaxY() << ":\n"
                                 << zerbtest::describe(outside);
    std::string faults;
    for (const std::string& fault :
         zerbtest::textFaults(zerbtest::shownTexts(scene, isScenery),
                              showsLayoutsAtDesignSize() ? SMALLEST_TEXT_POINTS : 0, TEXT_MARGIN_POINTS)) {
        faults += "  " + fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << "texts too small or out of their place:\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesTest,
                         testing::Combine(testing::ValuesIn(SCREENS), testing::ValuesIn(SHAPES)),
                         [](const testing::TestParamInfo<std::tuple<ScreenCase, Shape>>& paramInfo) {
                             return std::string(std::get<0>(paramInfo.param).name) + "_" +
                                    std::get<1>(paramInfo.param).name;
                         });

/// Every screen again in English, on a 16:9 screen: no Japanese is left on a bitmap-font label, and
/// each label stays inside the picture it is drawn on (a panel, a button, a bar), or on the screen
/// when it stands on none.
class EnglishScreensTest : public ScreenShapesTest {
protected:
    void SetUp() override {
        engine::Translations::instance().use("en");
        ScreenShapesTest::SetUp();
    }
    void TearDown() override {
        ScreenShapesTest::TearDown();
        engine::Translations::instance().reset();
    }
};

/// Kana, kanji and full-width forms: what an untranslated text would show.
bool hasJapanese(const std::string& text) {
    for (size_t at = 0; at < text.size(); ++at) {
        // Their UTF-8 forms start with E3 (U+3000 - U+3FFF), E4 - E9 (the common kanji) or EF BC - EF BD.
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if ((byte >= 0xE3 && byte <= 0xE9) || (byte == 0xEF && (next == 0xBC || next == 0xBD))) {
            return true;
        }
    }
    return false;
}

bool drawsAPicture(const engine::Node& node) {
    return dynamic_cast<const engine::Sprite*>(&node) != nullptr ||
           dynamic_cast<const engine::ImageView*>(&node) != nullptr ||
           dynamic_cast<const engine::Button*>(&node) != nullptr;
}

/// The labels and the pictures the player sees, the rows of scrolling lists included (scrolled
/// out of view or not), scenery left out, in drawing order.
struct LabelsAndPictures {
    struct Label {
        zerbtest::ShownNode shown;
        /// The picture drawn last before the label under its middle: the panel, row, button or bar
        /// it is written on; the visible area when it stands on none.
        engine::Rect box;
    };
    std::vector<Label> labels;
    std::vector<zerbtest::ShownNode> pictures;

    void collect(engine::Node* node, const std::string& path) {
        if (!node->isVisible() || isScenery(*node)) {
            return;
        }
        const std::string name = path + " > " + node->getClassName();
        const engine::Size size = node->getContentSize();
        const engine::Rect box = node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
        // A clear layer shows nothing itself but may hold what does.
        const bool shows = node->getDisplayedOpacity() > 0;
        if (shows && dynamic_cast<engine::Label*>(node) != nullptr) {
            labels.push_back({{node, box, name}, pictureUnder({box.getMidX(), box.getMidY()})});
        } else if (shows && drawsAPicture(*node) && size.width > 0 && size.height > 0) {
            pictures.push_back({node, box, name});
        }
        for (engine::Node* child : node->getChildren()) {
            collect(child, name);
        }
    }

    engine::Rect pictureUnder(engine::Vec2 point) const {
        for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
            if (picture->box.containsPoint(point)) {
                return picture->box;
            }
        }
        return zerbtest::visibleArea();
    }
};

/// Whether the label stays in its box on the sides it grows towards: a text anchored at its left
/// runs to the right, one anchored in the middle both ways (where it starts is the layout's choice).
bool runsOnlyWithin(const LabelsAndPictures::Label& label) {
    constexpr float TOLERANCE = 1;
    const engine::Vec2 anchor = label.shown.node->getAnchorPoint();
    const engine::Rect& text = label.shown.box;
    const engine::Rect& box = label.box;
    return (anchor.x > 0.5f || text.getMaxX() <= box.getMaxX() + TOLERANCE) &&
           (anchor.x < 0.5f || text.getMinX() >= box.getMinX() - TOLERANCE) &&
           (anchor.y > 0.5f || text.getMaxY() <= box.getMaxY() + TOLERANCE) &&
           (anchor.y < 0.5f || text.getMinY() >= box.getMinY() - TOLERANCE);
}

/// Matches the texts of the English table, "{}" standing for any value.
class EnglishTexts {
public:
    EnglishTexts() {
        std::optional<std::string> file = engine::FileUtils::instance().getStringFromFile("text/en.json");
        std::optional<engine::Json> table = file ? engine::parseJson(*file, "text/en.json") : std::nullopt;
        if (!table) {
            return;
        }
        for (const auto& [written, english] : table->items()) {
            m_patterns.emplace_back(patternOf(english.get<std::string>()));
        }
    }
    bool empty() const { return m_patterns.empty(); }
    bool contains(const std::string& text) const {
        return std::any_of(m_patterns.begin(), m_patterns.end(),
                           [&text](const std::regex& pattern) { return std::regex_match(text, pattern); });
    }

private:
    /// The text with every character matched as itself, and ".*" for each "{}".
    static std::string patternOf(const std::string& text) {
        std::string pattern;
        for (size_t at = 0; at < text.size(); ++at) {
            if (text.compare(at, 2, "{}") == 0) {
                pattern += ".*";
                ++at;
            } else {
                pattern += std::strchr(".^$|()[]{}*+?\\", text[at]) != nullptr ? std::string("\\") + text[at]
                                                                               : std::string(1, text[at]);
            }
        }
        return pattern;
    }

    std::vector<std::regex> m_patterns;
};

TEST_P(EnglishScreensTest, EveryTextIsEnglishAndFitsItsBox) {
    build();
    drawIfAsked();
    LabelsAndPictures shown;
    shown.collect(scene, "");
    const EnglishTexts english;
    ASSERT_FALSE(english.empty());
    for (const LabelsAndPictures::Label& label : shown.labels) {
        const std::string text = dynamic_cast<engine::Label*>(label.shown.node)->getString();
        EXPECT_FALSE(hasJapanese(text)) << label.shown.name << ": \"" << text << "\"";
        // Texts that are the same in both languages (numbers, marks) keep their Japanese places.
        if (english.contains(text)) {
            EXPECT_TRUE(runsOnlyWithin(label))
                << "\"" << text << "\" runs out of its box (" << label.box.getMinX() << ", "
                << label.box.getMinY() << ") - (" << label.box.getMaxX() << ", " << label.box.getMaxY()
                << "):\n"
                << zerbtest::describe({label.shown});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EnglishScreensTest,
                         testing::Combine(testing::ValuesIn(SCREENS), testing::Values(SHAPES[2])),
                         [](const testing::TestParamInfo<std::tuple<ScreenCase, Shape>>& paramInfo) {
                             return std::string(std::get<0>(paramInfo.param).name);
                         });

/// The combo display, at rest and at the height of its pop, on every shape: the battle's other
/// pieces (the sticks, the header, the skip, pause and bomb buttons) must all stay readable beside it.
class ComboDisplayTest : public ScreenShapesTest {};

bool liesUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

/// The stage's title leaves before the stage's first bug appears, so no combo meets it.
bool isStageTitle(const engine::Node& node) {
    auto* label = dynamic_cast<const engine::Label*>(&node);
    return label != nullptr && label->getString().rfind("STAGE ", 0) == 0;
}

TEST_P(ComboDisplayTest, OverlapsNoOtherPieceOfTheBattle) {
    build();
    // The skip button shows once the player may skip the stage.
    header()->getChildByTag(2541)->setVisible(true);
    const engine::Node* combo = header()->getChildByTag(3);
    std::vector<zerbtest::ShownNode> comboPieces;
    std::vector<zerbtest::ShownNode> otherPieces;
    for (const zerbtest::ShownNode& shown : zerbtest::shownNodes(battle, isScenery)) {
        if (liesUnder(shown.node, combo)) {
            comboPieces.push_back(shown);
        } else if (!isStageTitle(*shown.node)) {
            otherPieces.push_back(shown);
        }
    }
    ASSERT_FALSE(comboPieces.empty());
    for (const zerbtest::ShownNode& piece : comboPieces) {
        for (const zerbtest::ShownNode& other : otherPieces) {
            EXPECT_FALSE(piece.box.intersectsRect(other.box)) << "the combo display covers another piece:\n"
                                                              << zerbtest::describe({piece, other});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ComboDisplayTest,
                         testing::Combine(testing::Values(SCREENS[1], SCREENS[2]), testing::ValuesIn(SHAPES)),
                         [](const testing::TestParamInfo<std::tuple<ScreenCase, Shape>>& paramInfo) {
                             return std::string(std::get<0>(paramInfo.param).name) + "_" +
                                    std::get<1>(paramInfo.param).name;
                         });

class ScreenShapesUseTest : public zerbtest::SceneHomeTestFixture, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SceneHomeTestFixture::SetUp();
        engine::Director::instance().setFrameSize(GetParam().pixels);
    }

    /// A finger on the middle of `node`, which must lie where the screen shows it.
    void tapOnScreen(const engine::Node* node) {
        const engine::Vec2 where = node->getParent()->convertToWorldSpace(node->getPosition());
        ASSERT_TRUE(zerbtest::visibleArea().containsPoint(where))
            << where.x << ", " << where.y << " is off the screen";
        tap(where);
    }
};

TEST_P(ScreenShapesUseTest, AFirstTimePlayerClosesTheHelpAndTheBattleBegins) {
    SceneGame* battle = SceneGame::create();
    scene->addChild(battle);
    SceneHelp* help = nullptr;
    for (engine::Node* child : battle->getChildren()) {
        help = help != nullptr ? help : dynamic_cast<SceneHelp*>(child);
    }
    ASSERT_NE(help, nullptr);
    engine::Node* close = nullptr;
    for (engine::Node* child : help->getChildren()) {
        close = close != nullptr ? close : child->getChildByTag(4);
    }
    ASSERT_NE(close, nullptr);
    tapOnScreen(close);
    EXPECT_EQ(SaveKeys::helpFinished.read(), 1);
}

TEST_P(ScreenShapesUseTest, TheSticksSitInTheLowerCornersUnderTheThumbs) {
    SaveKeys::helpFinished.write(1);
    SceneGame* battle = SceneGame::create();
    scene->addChild(battle);
    const engine::Rect area = zerbtest::visibleArea();
    EXPECT_EQ(battle->getChildByTag(SceneGame::TAG_STICK_LEFT)->getPosition(),
              (engine::Vec2{area.getMinX() + 150, area.getMinY() + 150}));
    EXPECT_EQ(battle->getChildByTag(SceneGame::TAG_STICK_RIGHT)->getPosition(),
              (engine::Vec2{area.getMaxX() - 150, area.getMinY() + 150}));
}

TEST_P(ScreenShapesUseTest, AShopItemOnTheScrollingListCanBeBought) {
    SaveKeys::coinBalance.write(100000);
    ASSERT_NE(openHome(), nullptr);
    pressHomeButton(31);
    auto* shop = dynamic_cast<SceneShop*>(home->getChildByTag(SceneHome::TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    engine::Node* buy = shop->getCell(9)->getBuyButton();
    tapOnScreen(buy);
    EXPECT_NE(shop->getChildByTag(0), nullptr) << "the purchase question opens";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesUseTest, testing::ValuesIn(SHAPES),
                         [](const testing::TestParamInfo<Shape>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

} // namespace
