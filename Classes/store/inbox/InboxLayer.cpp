/*
 * Runs the inbox window: a panel with a close button and a vertical list of message rows. initLoad
 * builds the panel once its picture is there, and updateMessagesList replaces the rows and has
 * loadMainScroller lay them out. The window is kept between openings: close takes it off the lobby
 * without cleanup and drops the rows, so the list has to be filled again for the next opening.
 * onVisibleStateChange plays the opening and, like close, keeps inboxOpened and the lobby in step.
 */
#include "store/inbox/InboxLayer.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/LobbyScreen.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "extensions/ScrollView.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxMessageLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "inbox";
constexpr int kLobbyPage = 1;
constexpr int kCloseMenuPriority = -260;
// From this many rows the list can be dragged. With rows 100 high a slot is 115 and the view 520:
// four rows make a content of 575, and the top 520 still show the last row whole, while five make
// 690 and cut the last row.
constexpr int kScrollingRows = 5;
// These tags let a new opening find and stop the actions left from an earlier one.
constexpr int kScaleActionTag = 8912;
constexpr int kFadeActionTag = 8913;
constexpr float kOpeningFade = 0.35f;

std::string picture(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

// Null on any other page, even if a lobby object still exists, so each caller checks the result.
LobbyScreen* currentLobby() {
    return g_nPageState == kLobbyPage ? LobbyScreen::current() : nullptr;
}

}  // namespace

std::vector<std::string> InboxLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"Inbox_background", "Inbox_Background_Upper", "Inbox_Background_Bottom", "inbox-btn-x",
                             "inbox-btn-x-pressed", "inbox_empty_indication"})
        names.push_back(picture(name));
    const std::vector<std::string> rows = InboxMessageLayer::pictures();
    names.insert(names.end(), rows.begin(), rows.end());
    return names;
}

InboxLayer* InboxLayer::create() {
    return qx::createWith(new (std::nothrow) InboxLayer());
}

bool InboxLayer::init() {
    if (!Layer::init()) return false;
    setPositionX(-Tools::getLeftMargin());
    scroller = nullptr;
    emptyIndication = nullptr;
    inboxOpened = false;
    // A missing panel picture does not fail the window: background stays null and
    // updateMessagesList tries again.
    initLoad();
    // A schedule of a node off the scene waits for it: the window announces itself when it first shows.
    scheduleOnce(schedule_selector(InboxLayer::notifyLayerCreated), 0.f);
    return true;
}

InboxLayer::~InboxLayer() {
    releaseRows();
}

void InboxLayer::notifyLayerCreated(float) {
    NotificationCenter::getInstance()->postNotification("INBOX_LAYER_OPENED", this);
}

void InboxLayer::initLoad() {
    background = Sprite::create(picture("Inbox_background"));
    if (!background) {
        SmartLogger::log("InboxLayer::initLoad - no panel picture: the window stays without panel");
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    background->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(background);
    const Size size = background->getContentSize();

    upperBackground = Sprite::create(picture("Inbox_Background_Upper"));
    if (upperBackground) {
        upperBackground->setPosition(Vec2(size.width * 0.5f, size.height * 0.88f));
        // The strips and the close menu have z 1 to 3, while the list is added without a z of its
        // own, so scrolled rows pass beneath them.
        background->addChild(upperBackground, 2);
    }
    bottomBackground = Sprite::create(picture("Inbox_Background_Bottom"));
    if (bottomBackground) {
        bottomBackground->setPosition(Vec2(size.width * 0.5f, size.height * 0.05f));
        background->addChild(bottomBackground, 1);
    }
    Tools::initOpaqueBGEffect(this, kOpeningFade, 210.f, false);

    closeButton = MenuItemImage::create(picture("inbox-btn-x"), picture("inbox-btn-x-pressed"), this,
                                        menu_selector(InboxLayer::onCloseBtnPressed));
    // The panel stays usable without this button, so code that touches closeButton checks it for
    // null.
    if (!closeButton) {
        SmartLogger::log("InboxLayer::initLoad - no close button picture");
        return;
    }
    closeButton->setTag(kCloseButtonTag);
    closeButton->setPosition(Vec2(size.width, size.height * 0.95f));
    Menu* menu = Menu::create(closeButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kCloseMenuPriority);
    background->addChild(menu, 3);
}

// ---- rows -------------------------------------------------------------------------------------------

void InboxLayer::releaseRows() {
    // Gives back the reference updateMessagesList took on each row. Rows already in the list live
    // on as its children until the scroller is removed just below.
    for (InboxMessageLayer* row : messageLayers) row->release();
    messageLayers.clear();
    if (scroller) {
        scroller->removeFromParent();
        scroller = nullptr;
    }
}

void InboxLayer::updateMessagesList(const std::vector<InboxMessageData*>& records) {
    // The old rows go first, so an unavailable feature leaves the list empty. It also removes the
    // old scroller, whose pointer loadMainScroller overwrites.
    releaseRows();
    if (!InboxManager::isInboxFeatureAvailable()) return;
    // A window made before the package's pictures were all there builds its panel now.
    if (!background) initLoad();
    for (InboxMessageData* record : records) {
        InboxMessageLayer* row = record ? InboxMessageLayer::createWithMassageData(record) : nullptr;
        // Null records and records without a coupon picture get no row: six records with one such
        // among them give five rows.
        if (!row || record->couponSprite.empty()) continue;
        // Keeps the row alive independently of the scroller, until releaseRows.
        row->retain();
        row->setCouponSprite(record->couponSprite);
        messageLayers.push_back(row);
    }
    loadMainScroller();
}

void InboxLayer::loadMainScroller() {
    // Without a panel there is nothing to attach the list to; the rows wait in messageLayers until
    // releaseRows.
    if (!background) return;
    Size row;
    if (Sprite* measure = Sprite::create(picture("Inbox-message-background"))) row = measure->getContentSize();
    const float rowHeight = row.height;
    const float slot = rowHeight * 1.15f;
    const size_t count = messageLayers.size();
    const Size panel = background->getContentSize();

    // The list is narrower than its view, which pins it one list width from the view's left edge: the rows,
    // centred on their origin, stand at 0.55 of a row's width from the panel's left.
    scroller = ScrollView::create(Size(row.width * 2.f, rowHeight * 5.2f));
    scroller->setDirection(ScrollView::Direction::VERTICAL);
    scroller->setBounceable(false);
    // One slot more than there are rows: the lowest slot stays empty, as the rows fill slots 1 to
    // count.
    scroller->setContentSize(Size(row.width, slot * static_cast<float>(count + 1)));
    for (size_t i = 0; i < count; ++i) {
        // Heights grow upwards, so the first record gets the highest slot. With six rows and a
        // slot of 115, row 0 stands at 747.5 and row 5 at 172.5.
        messageLayers[i]->setPosition(Vec2(-0.45f * row.width, slot * (static_cast<float>(count - i) + 0.5f)));
        scroller->getContainer()->addChild(messageLayers[i]);
    }
    scroller->setPosition(Vec2(0.f, rowHeight * 0.1f));
    background->addChild(scroller);

    // An indication from an earlier call is removed first, so a refill neither doubles it nor
    // leaves it behind the rows.
    if (emptyIndication) {
        emptyIndication->removeFromParent();
        emptyIndication = nullptr;
    }
    if (count == 0) {
        emptyIndication = Sprite::create(picture("inbox_empty_indication"));
        if (emptyIndication) {
            emptyIndication->setPosition(Vec2(panel.width * 0.5f, panel.height * 0.4f));
            background->addChild(emptyIndication);
        }
    }
    // Far past the top: the clamping makes it the top of the list.
    scroller->setContentOffset(Vec2(0.f, -row.width * static_cast<float>(count)), false);
    scroller->setTouchEnabled(count >= kScrollingRows);
}

// Drops the rows and the list only: the empty indication and the open state stay as they are.
void InboxLayer::cleanScroller() {
    releaseRows();
}

// ---- showing and hiding -----------------------------------------------------------------------------

void InboxLayer::onCloseBtnPressed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    close();
}

void InboxLayer::close() {
    // Cleared before the lobby is told, so the window already counts as closed during that call.
    inboxOpened = false;
    if (LobbyScreen* lobby = currentLobby()) lobby->onInboxVisibleStateChange(false);
    if (emptyIndication) {
        emptyIndication->removeFromParent();
        emptyIndication = nullptr;
    }
    releaseRows();
    // Without cleanup: the window's actions and schedules (its own and those others put on it) wait for the
    // next opening.
    removeFromParentAndCleanup(false);
}

void InboxLayer::cleanup() {
    // The lobby went with the window open (its scene replaced): the window is closed, or the next lobby would
    // find the inbox open and keep its controls hidden.
    if (inboxOpened) SmartLogger::log("InboxLayer - the lobby left with the inbox open: closed");
    // Unlike close, this does not notify the lobby. It also runs for a window already closed,
    // where the steps below find nothing left to remove.
    inboxOpened = false;
    if (emptyIndication) {
        emptyIndication->removeFromParent();
        emptyIndication = nullptr;
    }
    releaseRows();
    Layer::cleanup();
}

// Hiding through this method changes only the state and the lobby; taking the window off and
// dropping its rows is left to close.
void InboxLayer::onVisibleStateChange(bool visible) {
    if (visible && background) {
        if (closeButton) closeButton->setEnabled(false);
        // An opening cut short by a close must not finish into this one.
        background->stopActionByTag(kScaleActionTag);
        background->stopActionByTag(kFadeActionTag);
        // The panel starts slightly too large and almost transparent, then shrinks to full size in
        // 0.28 s, dipping a little below it on the way. The fade takes 0.35 s, and the callback at
        // its end makes the close button usable.
        background->setScale(1.08f);
        background->setOpacity(50);
        Action* scale = EaseBackOut::create(ScaleTo::create(0.28f, 1.0f));
        scale->setTag(kScaleActionTag);
        background->runAction(scale);
        Action* fade =
            Sequence::create(EaseOut::create(FadeTo::create(kOpeningFade, 255), 2.f), CallFunc::create([this] {
                                 if (closeButton) closeButton->setEnabled(true);
                             }),
                             nullptr);
        fade->setTag(kFadeActionTag);
        background->runAction(fade);
    }
    inboxOpened = visible;
    if (LobbyScreen* lobby = currentLobby()) lobby->onInboxVisibleStateChange(visible);
}

void InboxLayer::setInboxButtonsEnabled(bool enabled) {
    for (InboxMessageLayer* row : messageLayers) row->setMessageButtonEnable(enabled);
}

// Despite the name, true enables the rows' close buttons and false disables them.
void InboxLayer::setInboxMessagesButtonClosed(bool enabled) {
    for (InboxMessageLayer* row : messageLayers) row->setCloseButtonEnable(enabled);
}

void InboxLayer::setButtonCloseEnabled(bool enabled) {
    if (!closeButton) return;
    closeButton->setEnabled(enabled);
    // The tint follows the enabled state, so a blocked button also looks blocked; the opening
    // animation switches the button without it.
    InboxMessageLayer::tintButton(closeButton, enabled);
}
