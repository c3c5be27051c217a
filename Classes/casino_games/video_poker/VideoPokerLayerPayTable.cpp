// The video-poker table's pay-table panel: opened from the bottom bar's pay-table button while the table
// takes touches, it locks the table, darkens it and shows the nine paying hands (three to a line, royal flush
// first) with their multipliers, and above them the example hand of the highlighted row: the cards that make
// the hand at full opacity, the others dimmed. The highlight steps every 2.0 s through the rows until the
// player taps one; the close button or the back key gives the table back.

#include "actions/Actions.h"
#include "base/Director.h"
#include "casino_games/video_poker/VideoPokerCard.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "casino_games/video_poker/VideoPokerPayTable.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kStepSeconds = 2.0f;
constexpr float kCardFadeSeconds = 0.15f;
// Just longer than the fade-out of 0.15 s, so the old cards are gone before the new ones start to
// appear.
constexpr float kCardFadeInDelay = 0.151f;
constexpr int kDimmedOpacity = 150;

void playPokerEffect(const char* name) {
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(name, VideoPokerLayer::kThemeTag);
}

// Accepts null, so the button lists below may hold items that were not created.
void setEnabled(MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

// Returns null for a row outside the table and for rows not built yet; togglePayTableButton and
// selectPayTableItem use this as their range check.
MenuItem* VideoPokerLayer::getPayTableItem(int row) const {
    return row >= 0 && row < VideoPokerPayTable::kRowCount ? payTableItems[row] : nullptr;
}

// The cards are stored as plain Ref pointers. The cast holds because setPayTableCards puts nothing
// but VideoPokerCard objects or null there.
VideoPokerCard* VideoPokerLayer::getPayTableCard(int i) const {
    return i >= 0 && i < kPayTableCardCount ? static_cast<VideoPokerCard*>(payTableCards[i].get()) : nullptr;
}

// Lists the themed names of the pictures that preparePayTable uses; a picture added there belongs
// here too.
std::vector<std::string> VideoPokerLayer::payTablePictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"paytable_bg", "paytable_bt_on_lefttop", "paytable_bt_on_righttop", "paytable_bt_on_leftbottom",
          "paytable_bt_on_rightbottom", "paytable_bt_on_middle", "paytable_bt_close_02", "paytable_bt_close_01"}) {
        names.push_back(Tools::imageNameByStageWithStage(name, kThemeTag));
    }
    return names;
}

void VideoPokerLayer::doNothing(Ref*) {
    SmartLogger::log("do nothing click");
}

// The panel is built hidden, then shown and filled, because setPayTableCards returns at once when
// there is no panel. The timer starts last.
void VideoPokerLayer::onPayTable(Ref*) {
    if (!touchesEnabled) return;
    disableTouches();
    if (menuAndBetButtonsEnabled) {
        // Remembers that this opening greyed the menu and bet buttons. If they were off already,
        // the flag stays as it was and closing does not turn them on.
        payTableHidBetButtons = true;
        menuAndBetButtonsEnabled = false;
        if (menuButtonDisabled) menuButtonDisabled->setVisible(true);
        if (menuButton) menuButton->setVisible(false);
        if (betMinusButton) betMinusButton->setVisible(false);
        if (betPlusButton) betPlusButton->setVisible(false);
        if (betMinusDisabled) betMinusDisabled->setVisible(true);
        if (betPlusDisabled) betPlusDisabled->setVisible(true);
    }
    playPokerEffect("general_buttonclick.mp3");
    // onClosePayTable enables the same list again; an item added to one list must be added to the
    // other.
    for (MenuItem* item : {dealButton, bannerDealItem, drawButton, buyCoinsButton, buyGemsButton, payTableButton,
                           takeWinButton, doubleButton}) {
        setEnabled(item, false);
    }

    preparePayTable();
    if (payTableLayer) payTableLayer->setVisible(true);
    setPayTableCards(POKER_RESULT_ROYALFLUSH);
    togglePayTableButton(0);

    // Closing only fades the shade to 0 and leaves it attached, so the one from an earlier opening
    // is removed here.
    if (opaqueBackground) opaqueBackground->removeFromParent();
    opaqueBackground = Tools::initOpaqueBGEffect(this, 0.2f, 150.f, true);
    if (opaqueBackground) {
        opaqueBackground->setContentSize(Director::getInstance()->getWinSize());
        opaqueBackground->setPositionX(opaqueBackground->getPositionX() + Tools::getLeftMargin());
        // Reordering works only on a direct child, hence the check of the parent.
        if (opaqueBackground->getParent() == this) reorderChild(opaqueBackground, kPayTableShadowZOrder);
    } else {
        SmartLogger::log("VideoPokerLayer::onPayTable - no darkening layer under the pay table");
    }

    // Row 0 is on show already, so the first timer step goes to row 1.
    nextPayTableHand = 1;
    togglePayTableButton(0);
    setPayTableCards(POKER_RESULT_ROYALFLUSH);
    schedule(schedule_selector(VideoPokerLayer::showNextPayTableHand), kStepSeconds);
}

void VideoPokerLayer::preparePayTable() {
    // Each opening builds a new panel; the one of an earlier opening goes.
    for (RefPtr<Ref>& card : payTableCards) card = nullptr;
    // Rows, labels and close button are children of the panel and go with it. The plain pointers
    // to them are cleared next, so that getPayTableItem cannot return a removed row.
    if (payTableLayer) payTableLayer->removeFromParentAndCleanup(true);
    payTableLayer = nullptr;
    payTableMenu = nullptr;
    payTableItems.fill(nullptr);
    if (touchBlockerMenu) touchBlockerMenu->removeFromParentAndCleanup(true);

    MenuItem* blocker = MenuItem::create(GridMachineScreen::call(this, &VideoPokerLayer::doNothing));
    if (background) {
        blocker->setContentSize(background->getContentSize());
        blocker->setPosition(background->getPosition());
    }
    touchBlockerMenu = Menu::create(blocker, nullptr);
    touchBlockerMenu->setPosition(Vec2(0.f, 0.f));
    touchBlockerMenu->setVisible(false);
    addChild(touchBlockerMenu, kPayTableShadowZOrder);

    payTableLayer = createPokerSpriteWithName("paytable_bg");
    payTableLayer->setPosition(Vec2(0.5f * winSize.width, 0.48f * winSize.height));
    payTableLayer->setVisible(false);
    addChild(payTableLayer, kPayTableZOrder);
    // All places on the panel are fractions of its picture's size, so the layout follows the
    // picture.
    const float bw = payTableLayer->getContentSize().width;
    const float bh = payTableLayer->getContentSize().height;

    payTableMenu = Menu::create();
    payTableMenu->setPosition(Vec2(0.189f * bw, 0.12f * bh));
    // The four corner rows have their own highlight pictures; a null entry means the middle one.
    const char* const corners[VideoPokerPayTable::kRowCount] = {
        "paytable_bt_on_lefttop",    nullptr, "paytable_bt_on_righttop",   nullptr, nullptr, nullptr,
        "paytable_bt_on_leftbottom", nullptr, "paytable_bt_on_rightbottom"};
    for (int i = 0; i < VideoPokerPayTable::kRowCount; ++i) {
        const int c = i % 3;
        const int k = 2 - i / 3;
        const std::string normal = corners[i] ? corners[i] : "paytable_bt_on_middle";
        MenuItem* row = stageButton(normal, "paytable_bt_on_middle", &VideoPokerLayer::onSelectedPayTableItem, i);
        row->setPosition(Vec2(c * 0.312f * bw, k * 0.106f * bh));
        // The highlight is nothing but opacity: rows at 0 are unseen yet still take taps. Row 0
        // starts lit, in step with selectedPayTableItem being set to 0 at the end.
        row->setOpacity(i == 0 ? 255 : 0);
        payTableMenu->addChild(row);
        payTableItems[i] = row;

        const int result = VideoPokerPayTable::resultAtRow(i);
        // The labels hang on the panel, not on the menu, so the offset from the panel's bottom is
        // added here. For row 5, y is 0.231 bh, the name starts at 0.67 bw and the payout ends at
        // 0.95 bw.
        const float y = k * 0.106f * bh + 0.125f * bh;
        if (LabelBMFont* name =
                GridMachineScreen::label(VideoPokerPayTable::GetWinResultName(result), "LobbyFont", true)) {
            name->setAnchorPoint(Vec2(0.f, 0.5f));
            name->setPosition(Vec2(c * 0.31f * bw + 0.05f * bw, y));
            name->setScale(fontScale);
            payTableLayer->addChild(name, 2);
        }
        if (LabelBMFont* payout =
                GridMachineScreen::label(VideoPokerPayTable::getPayoutText(result), "LobbyFont", true)) {
            payout->setAnchorPoint(Vec2(1.f, 0.5f));
            payout->setPosition(Vec2(c * 0.31f * bw + 0.33f * bw, y));
            payout->setColor(Color3B(255, 255, 0));
            payout->setScale(fontScale);
            payTableLayer->addChild(payout, 2);
        }
    }
    payTableLayer->addChild(payTableMenu, 1);

    // The close button takes its touch ahead of the rows: stand-ins of finger size for missing pictures
    // overlap it, and the menu added last and drawn on top (also when the table enters again) is asked first.
    if (MenuItem* close =
            stageButton("paytable_bt_close_02", "paytable_bt_close_01", &VideoPokerLayer::onClosePayTable, 0)) {
        close->setPosition(Vec2(0.97f * bw, 0.97f * bh));
        Menu* closeMenu = Menu::create(close, nullptr);
        closeMenu->setPosition(Vec2(0.f, 0.f));
        payTableLayer->addChild(closeMenu, kPayTableCloseZOrder);
    }
    selectedPayTableItem = 0;
}

// Swaps the example hand with a cross-fade. Old and new cards share the panel for a moment, and
// payTableCards holds only the new ones.
void VideoPokerLayer::setPayTableCards(int result) {
    if (!payTableLayer) return;
    const VideoPokerPayTable::ExampleHand& hand = VideoPokerPayTable::exampleHand(result);
    const float bw = payTableLayer->getContentSize().width;
    const float bh = payTableLayer->getContentSize().height;
    for (int i = 0; i < kPayTableCardCount; ++i) {
        if (VideoPokerCard* old = getPayTableCard(i)) {
            if (MenuItemSprite* item = old->getMenuItem()) {
                // The old card object is released below while its item, kept by the panel, is
                // still fading. Without its callback the item can no longer be tapped, and
                // RemoveSelf takes it off at the end.
                item->setCallback(nullptr);
                item->runAction(Sequence::create({FadeTo::create(kCardFadeSeconds, 0), RemoveSelf::create()}));
            }
        }
        RefPtr<VideoPokerCard> card =
            VideoPokerCard::createWithCard(hand.cards[i], this, menu_selector(VideoPokerLayer::doNothing));
        // Stored even when null, so the next swap finds nothing to fade at this place.
        payTableCards[i] = card.get();
        MenuItemSprite* item = card ? card->getMenuItem() : nullptr;
        if (!item) {
            SmartLogger::log("VideoPokerLayer::setPayTableCards - no example card at place %d", i);
            continue;
        }
        // The cards are spaced 0.175 of the panel width apart: place 0 is at 0.15 bw, place 2 at
        // 0.5 bw.
        item->setPosition(Vec2(0.15f * bw + i * 0.175f * bw, 0.635f * bh));
        item->setOpacity(0);
        payTableLayer->addChild(item);
        // The cards that make the hand must come first in the example: with shown at 2, places 0
        // and 1 fade to 255 and the rest to 150.
        item->runAction(Sequence::create({DelayTime::create(kCardFadeInDelay),
                                          FadeTo::create(kCardFadeSeconds, i < hand.shown ? 255 : kDimmedOpacity)}));
    }
}

// Moves the highlight only; the cards are set separately. The old row is cleared before the new
// one is lit, so choosing the same row again leaves it lit.
void VideoPokerLayer::togglePayTableButton(int row) {
    if (!getPayTableItem(row)) return;
    if (MenuItem* old = getPayTableItem(selectedPayTableItem)) old->setOpacity(0);
    selectedPayTableItem = row;
    payTableItems[row]->setOpacity(255);
}

void VideoPokerLayer::selectPayTableItem(int row) {
    if (!getPayTableItem(row)) return;
    togglePayTableButton(row);
    setPayTableCards(VideoPokerPayTable::resultAtRow(row));
}

// Timer step: shows the row held in nextPayTableHand and advances it. After row 8 the counter
// reaches 9 and goes back to 0, so the value kept between steps is always a valid row.
void VideoPokerLayer::showNextPayTableHand(float) {
    const int row = nextPayTableHand;
    nextPayTableHand = row + 1;
    togglePayTableButton(row);
    setPayTableCards(VideoPokerPayTable::resultAtRow(row));
    if (nextPayTableHand >= VideoPokerPayTable::kRowCount) nextPayTableHand = 0;
}

void VideoPokerLayer::onSelectedPayTableItem(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    // A tap ends the automatic stepping for as long as the panel stays open; only the next opening
    // schedules it again.
    unschedule(schedule_selector(VideoPokerLayer::showNextPayTableHand));
    playPokerEffect("tap_paytable.mp3");
    selectPayTableItem(item->getTag());
}

// Tests visibility as well as existence, because a closed panel is hidden and kept until the next
// opening.
bool VideoPokerLayer::isPayTableShown() const {
    return payTableLayer && payTableLayer->isVisible();
}

void VideoPokerLayer::onClosePayTable(Ref*) {
    // Only an open panel gives the table back: a late second close must not unlock a hand in play.
    if (!isPayTableShown()) return;
    unschedule(schedule_selector(VideoPokerLayer::showNextPayTableHand));
    if (opaqueBackground) opaqueBackground->runAction(FadeTo::create(0.01f, 0));
    // Hiding the panel is also what makes a second close return at the check above.
    if (payTableLayer) payTableLayer->setVisible(false);
    if (touchBlockerMenu) touchBlockerMenu->setVisible(false);
    for (MenuItem* item : {dealButton, bannerDealItem, drawButton, buyCoinsButton, buyGemsButton, payTableButton,
                           takeWinButton, doubleButton}) {
        setEnabled(item, true);
    }
    enableTouches();
    // Only buttons greyed by this opening are given back. The plus and minus states are updated
    // after the general switch-on, so that they fit the current bet.
    if (payTableHidBetButtons) {
        payTableHidBetButtons = false;
        toggleMenuAndBetButtons(true);
        updatePlusMinusButtonsStates();
        saveCurrentBet();
    }
}
