/*
 * Fills the ranking frame of the home layout with either a scrolling board or an offline caption.
 * Child tags serve as the state: a board replaces the caption, while a caption is refused once a
 * board exists. Both hang from a transparent holder that gets the same fit as the layout, so the
 * frame's coordinates can be used in it unchanged. The rows come from the ranking client's JSON,
 * with the player's own row last.
 */
#include "game/screens/SceneHome.h"

#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/label/Label.h"
#include "engine/label/SystemLabel.h"
#include "engine/text/Translations.h"
#include "engine/ui/ScrollView.h"
#include "game/online/DataManagerHome.h"
#include "game/screens/PartsHomeRankingCellLayer.h"
#include "game/store/GameTexts.h"
#include "game/store/LeadingDigits.h"
#include "game/store/SaveKeys.h"

#include <cmath>

namespace {

constexpr int TAG_BOARD_FRAME = 61;
constexpr const char* PLAYER_NAME = "あなた";
constexpr engine::Color3B PLAYER_COLOR{255, 127, 0};

constexpr const char* OFFLINE_FONT = "image/zerb_white.fnt";
constexpr float OFFLINE_SCALE = 0.9f;

constexpr float CONTAINER_WIDTH = 400;
constexpr float ROW_PITCH = 65;
/// The scrolling area is a little lower than the frame, so that rows do not touch its edges.
constexpr float VIEW_HEIGHT_SHARE = 0.98f;

} // namespace

void SceneHome::setScrollView() {
    // A second ranking answer changes nothing: the board already built stays as it is.
    if (getChildByTag(TAG_RANKING_BOARD) != nullptr) {
        return;
    }
    engine::Node* frame = getLayoutChild(TAG_BOARD_FRAME);
    if (frame == nullptr) {
        return;
    }
    if (engine::Node* offline = getChildByTag(TAG_RANKING_OFFLINE)) {
        offline->removeFromParent();
    }

    engine::LayerColor* holder = engine::LayerColor::create({0, 0, 0, 0});
    m_fit.applyTo(*holder);
    // Over the layout (it arrives later), beneath any overlay open by now.
    addChild(holder, Z_SCREEN, TAG_RANKING_BOARD);

    DataManagerHome* data = DataManagerHome::sharedDataManager();
    const engine::Json& ranking = data->getRankingJson();
    // Anything but a JSON array counts as no entries; the board is then still built, with the
    // player's row alone.
    const int entries = ranking.is_array() ? static_cast<int>(ranking.size()) : 0;
    m_rankingContainer = engine::Layer::create();
    // The extra 75 is one more row pitch for the player's row plus 10. With 10 entries the height
    // is 725 and top is 661, so the first row sits at 629, the tenth at 44 and the player's at
    // -21, the same place for any number of entries.
    const float containerHeight = entries * ROW_PITCH + 75;
    m_rankingContainer->setContentSize({CONTAINER_WIDTH, containerHeight});

    const engine::Size frameSize = frame->getContentSize();
    const float width = frameSize.width * frame->getScaleX();
    const float height = frameSize.height * frame->getScaleY();
    const float left = std::trunc(frame->getPositionX() - 0.5f * width);
    const float top = std::trunc(containerHeight - 64);

    for (int k = 0; k < entries; ++k) {
        PartsHomeRankingCellLayer* row = PartsHomeRankingCellLayer::create();
        if (row == nullptr) {
            // A row that cannot be created leaves a gap, since positions follow k and not the
            // number of rows added.
            continue;
        }
        const engine::Json& entry = ranking[static_cast<size_t>(k)];
        row->setName(engine::memberText(entry, "name"));
        row->setScore(LeadingDigits::toInt(engine::memberText(entry, "score")));
        row->setNum(LeadingDigits::toInt(engine::memberText(entry, "rank")));
        row->setPosition(left, top - 32 - ROW_PITCH * k);
        m_rankingContainer->addChild(row);
    }

    if (PartsHomeRankingCellLayer* player = PartsHomeRankingCellLayer::create()) {
        player->setName(engine::tr(PLAYER_NAME));
        // The score is the locally saved best, while the rank is the one held by the ranking
        // client.
        player->setScore(SaveKeys::highScore.read());
        player->setNum(data->getMyRank());
        player->setPosition(left, top - 32 - ROW_PITCH * entries);
        if (player->getLabelName() != nullptr) {
            player->getLabelName()->setColor(PLAYER_COLOR);
        }
        if (player->getLabelNum() != nullptr) {
            player->getLabelNum()->setColor(PLAYER_COLOR);
        }
        m_rankingContainer->addChild(player);
    }

    engine::ScrollView* scroll =
        engine::ScrollView::create({width, height * VIEW_HEIGHT_SHARE}, m_rankingContainer);
    scroll->setPosition(frame->getPositionX() - 0.5f * width,
                        frame->getPositionY() - 0.5f * VIEW_HEIGHT_SHARE * height);
    scroll->setContainerSize({scroll->getContainerSize().width, containerHeight});
    // Starts the list at its top. With a frame 400 high the view is 392, so a 725 high container
    // is moved by -333; a container of 75 gets +317, which holds a short list at the upper edge as
    // well.
    scroll->setContentOffset({0, -(containerHeight - VIEW_HEIGHT_SHARE * height)}, false);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    holder->addChild(scroll, 1);
}

void SceneHome::showRankingOffline() {
    if (getChildByTag(TAG_RANKING_BOARD) != nullptr || getChildByTag(TAG_RANKING_OFFLINE) != nullptr) {
        return;
    }
    engine::Node* frame = getLayoutChild(TAG_BOARD_FRAME);
    if (frame == nullptr) {
        return;
    }
    // In the layout's coordinates, so that it rises and shrinks with the frame.
    engine::LayerColor* holder = engine::LayerColor::create({0, 0, 0, 0});
    m_fit.applyTo(*holder);
    // The tag goes on the holder, so setScrollView removes the caption along with it.
    addChild(holder, Z_SCREEN, TAG_RANKING_OFFLINE);
    engine::Label* caption = engine::Label::createWithBMFont(
        OFFLINE_FONT, engine::tr(GameTexts::RANKING_OFFLINE), engine::TextHAlignment::Center);
    caption->setScale(OFFLINE_SCALE);
    caption->setPosition(frame->getPosition());
    holder->addChild(caption);
}
