/*
 * Shows the help pages as an overlay and keeps the page number, the picture and the two paging
 * buttons in step. Setup blocks touches, loads and fits the layout, connects three buttons to one
 * handler and draws page 1. After that tapBtn moves m_currentPage and calls showPage, which turns
 * the number into a sprite frame. A scheduled check also calls showPage when the player's device
 * changes. m_currentPage stays between 1 and PAGE_COUNT.
 */
#include "game/screens/SceneHelp.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/app/NativeLauncher.h"
#include "game/screens/ScreenFit.h"
#include "game/screens/ShownControls.h"
#include "game/store/SoundEffect.h"

#include <string>

namespace {

constexpr const char* LAYOUT_FILE = "image/Help_1.json";
constexpr const char* SOUND_PAGE = "sound/zerb.mp3";
constexpr const char* SOUND_CLOSE = "sound/btn_ng.mp3";
constexpr const char* FOLLOW_DEVICE_TIMER = "followDevice";

constexpr int TAG_PAGE = 1;
constexpr int TAG_PREVIOUS = 2;
constexpr int TAG_NEXT = 3;
constexpr int TAG_CLOSE = 4;

constexpr engine::Color4B BACKGROUND_COLOR{100, 100, 100, 100};
constexpr engine::Color3B DISABLED_TINT{110, 110, 110};

// Accepts null, so the paging code need not check whether the layout had the button.
void setButtonEnabled(engine::Button* button, bool enabled) {
    if (button == nullptr) {
        return;
    }
    button->setColor(enabled ? engine::Color3B::WHITE : DISABLED_TINT);
    button->setEnabled(enabled);
}

} // namespace

SceneHelp* SceneHelp::create() {
    auto* help = new SceneHelp();
    return engine::autoreleaseOrDelete(help, help->init());
}

bool SceneHelp::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEvent();
    return initView();
}

void SceneHelp::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [](engine::Touch*) {};
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

bool SceneHelp::initView() {
    // Comes before the layout is loaded, so the banner is requested even when the help then fails
    // to open.
    NativeLauncher::showBanner();

    // Without its layout the overlay would have no close button and would block the screen
    // for good, so it is not opened.
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error("help", "cannot open the help: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    addChild(engine::LayerColor::create(BACKGROUND_COLOR));
    addChild(root);

    m_pagePicture = dynamic_cast<engine::Sprite*>(root->getChildByTag(TAG_PAGE));
    if (m_pagePicture != nullptr) {
        // The page picture is the reference the whole layout is fitted by. Without it the layout
        // stays as loaded and showPage does nothing, but the buttons still respond.
        ScreenFit::forLayout(*root, *m_pagePicture).applyTo(*root);
    } else {
        engine::log::warn("help", "%s has no page picture (tag %d)", LAYOUT_FILE, TAG_PAGE);
    }

    for (int tag : {TAG_PREVIOUS, TAG_NEXT, TAG_CLOSE}) {
        auto* button = dynamic_cast<engine::Button*>(root->getChildByTag(tag));
        if (button == nullptr) {
            engine::log::warn("help", "%s has no button with tag %d", LAYOUT_FILE, tag);
            continue;
        }
        button->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
        // The back key (Escape, a gamepad's B) closes the help.
        button->setBackButton(tag == TAG_CLOSE);
    }
    m_previousButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_PREVIOUS));
    m_nextButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_NEXT));
    // Matches the starting page: there is nothing before page 1, and pages follow it.
    setButtonEnabled(m_previousButton, false);
    setButtonEnabled(m_nextButton, true);

    // The first page shows the controls of the device in the player's hands, even when the
    // player picks up another one while reading it.
    m_shownControls = ShownControls::current();
    showPage();
    // Interval 0 runs the check on every frame. The picture is set again only when the kind of
    // controls differs from the stored one; on pages 2 to 5 that sets the same frame once more.
    schedule(
        [this](float) {
            if (ShownControls::current() != m_shownControls) {
                m_shownControls = ShownControls::current();
                showPage();
            }
        },
        0, FOLLOW_DEVICE_TIMER);
    return true;
}

void SceneHelp::tapBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    switch (node->getTag()) {
    case TAG_PREVIOUS:
        // Guards the lower end whatever state the button is in. From page 2 the count drops to 1
        // and the button is switched off; at page 1 this returns before any sound.
        if (m_currentPage < 2) {
            return;
        }
        --m_currentPage;
        SoundEffect::play(SOUND_PAGE);
        showPage();
        if (m_currentPage == 1) {
            setButtonEnabled(m_previousButton, false);
        }
        // Having gone back a page, there is now at least one page ahead, which matters when coming
        // from the last one.
        setButtonEnabled(m_nextButton, true);
        break;
    case TAG_NEXT:
        // With five pages, page 4 passes (4 > 4 is false) and becomes 5, which switches the next
        // button off; page 5 stops here.
        if (m_currentPage > PAGE_COUNT - 1) {
            return;
        }
        ++m_currentPage;
        SoundEffect::play(SOUND_PAGE);
        showPage();
        setButtonEnabled(m_previousButton, true);
        if (m_currentPage == PAGE_COUNT) {
            setButtonEnabled(m_nextButton, false);
        }
        break;
    case TAG_CLOSE:
        // Told while the overlay is still in the scene.
        if (delegate != nullptr) {
            delegate->onFinishHelp();
        }
        SoundEffect::play(SOUND_CLOSE);
        // Has to come last, as leaving the parent may free this layer.
        removeFromParent();
        break;
    default:
        break;
    }
}

void SceneHelp::showPage() {
    if (m_pagePicture == nullptr) {
        return;
    }
    // Page 3 gives "help_3.png"; page 1 has a picture for each kind of controls, so ShownControls
    // names its frame.
    m_pagePicture->setSpriteFrame(m_currentPage == 1 ? ShownControls::firstHelpPage(m_shownControls)
                                                     : "help_" + std::to_string(m_currentPage) + ".png");
}
