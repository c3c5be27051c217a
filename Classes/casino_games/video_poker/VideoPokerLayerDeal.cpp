// One hand of video poker: the deal takes the bet in coins and lays out five cards, a paying hand's cards are
// held for the player, the draw replaces the others, the hand is judged, a losing hand ends at once and a
// paying one offers take win or double. A hand the deck says must lose has every card drawn again while it
// pairs or makes a fifth of a suit with the cards of the hand.
//
// The win offered is owed in the one record of prizes from the result that shows it: take win pays it in one
// commit with the record's removal, a lost double withdraws it, and a stop with a win on the table leaves it
// owed for the launch to pay, once.

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerDeck.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "casino_games/video_poker/VideoPokerPayTable.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

namespace {

// Wait between the start of prepareNextGame and its next step. The old cards are gone after 0.15 s
// and the covers are open after 0.16 s, so at 0.45 s the step finds the table covered; a value
// below those would cut the animations short.
constexpr float kClearSeconds = 0.45f;
constexpr float kHoldPhaseSeconds = 0.75f;
// Must outlast the replacement of the fifth card, which is fully open at 0.8 + 0.32 + 0.075 =
// 1.195 s after the draw; otherwise the hand is judged on screen before the player has seen it.
constexpr float kResultSeconds = 1.75f;

void playEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, VideoPokerLayer::kThemeTag);
}

// Only 10 to 13 have letters here; any other value is printed as its number, so 12 gives "Q" and 7
// gives "7".
std::string cardText(int value) {
    switch (value) {
        case 10:
            return "T";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(value);
    }
}

}  // namespace

// The layer is the target of the new card's menu item, so the selector must be one of its own
// methods. Without a deck the result is null, and callers have to cope with an empty place.
VideoPokerCard* VideoPokerLayer::generateRandomCard(SEL_MenuHandler selector) {
    if (!deck) return nullptr;
    return VideoPokerCard::createWithCard(deck->GenerateRandomCard(), this, selector);
}

// The index counts from one while the deck counts from zero: index 1 asks for the deck's card 0.
VideoPokerCard* VideoPokerLayer::GetCardAtWithSelector(int index, bool red, SEL_MenuHandler selector) {
    if (!deck) return nullptr;
    return VideoPokerCard::createWithCard(deck->GetCardAtIndex(index - 1, red), this, selector);
}

// An index outside 0 to 4 is ignored. Storing a card drops the hand's reference to the one that
// was there, so a caller that still needs the old card must keep its own reference, as onDraw
// does.
void VideoPokerLayer::replaceHandCard(int place, VideoPokerCard* card) {
    if (place < 0 || place >= 5) return;
    handCards[static_cast<size_t>(place)] = card;
}

// Brings the table back to waiting for a deal. It clears currentWin and doubleRounds, so whatever
// reports the hand must run before it. winTaken is left alone on purpose of the next onDeal, which
// reads it to know that the table is already covered although tableCleared is reset here.
void VideoPokerLayer::resetGame() {
    if (winLabel) winLabel->setScale(0.7f * fontScale);
    currentWin = 0;
    doubleRounds = 0;
    canWinHand = true;
    isDoubling = tableCleared = dealerMustWinDouble = payTableHidBetButtons = winOffered = false;
    for (Sprite* cover : cardCovers) {
        // The covers come back only while no hand has been dealt; after a losing hand its cards
        // stay in view until the next deal clears them.
        if (cover && handCards[0].get() == nullptr) cover->setVisible(true);
    }
    if (resultBox) resultBox->setVisible(false);
    for (MenuItem* item : {dealButton, bannerDealItem}) {
        if (!item) continue;
        item->setVisible(true);
        item->setEnabled(true);
    }
    runDealButtonAnimation();
    for (Node* node : std::initializer_list<Node*>{drawButton, takeWinButton, doubleButton, takeWinDisabled}) {
        if (node) node->setVisible(false);
    }
    calculateMaxBetIndex();
    toggleMenuAndBetButtons(true);
    saveCurrentBet();
}

// A win of zero shows as an empty label unless the flag asks for the number, in which case "0" may
// be shown.
void VideoPokerLayer::refreshWinLabelWithWinSum(bool flag) {
    std::string text = ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(
        static_cast<double>(currentWin));
    if (currentWin == 0 && !flag) text.clear();
    updateWinSumLabel(text);
}

void VideoPokerLayer::updateWinSumLabel(const std::string& text) {
    if (!winLabel) return;
    winLabel->setString(text);
    float scale = 0.7f;
    if (winBar) {
        // The text is set before this measurement because the scale depends on its width. The
        // label may take 49% of the bar, for example 196 units of a bar 400 wide, and is never
        // enlarged beyond 0.7.
        scale = std::min(
            0.7f, Tools::getLabelScaleByContainerMaxWidth(0.49f * winBar->getContentSize().width, winLabel, false));
    }
    winLabel->setScale(scale);
}

// Starts a hand: the bet is worked out, checked against the balance and taken before any card is
// drawn. Touches stay disabled from here until setDrawState enables them, so a second tap cannot
// take a second bet.
void VideoPokerLayer::onDeal(Ref*) {
    if (!touchesEnabled) return;
    NotificationCenter::getInstance()->postNotification("VIDEO_POKER_ON_DEAL_PRESSED");
    AppServices::get().setSpinId(Tools::generateUUID());
    currentWin = 0;
    refreshWinLabelWithWinSum(false);
    g_eSpinType = 0;
    unschedule(schedule_selector(VideoPokerLayer::runNextDealButtonFrame));
    // Rebuilds currentBet from betIndex, so that the check, the debit and later the win in
    // calcGameResult all use the same amount.
    calcBet();
    // A bet equal to the balance is still allowed. On this path the method returns before the
    // debit, with the hand not started and touches disabled.
    if (static_cast<double>(currentBet) > Wallet::balanceOf(0)) {
        SmartLogger::log("VideoPokerLayer::onDeal - the balance does not pay the bet of %d coins", currentBet);
        disableTouches();
        onNoMoreCoins();
        if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
            promotions->getPromoByPlacement("not_enough_coins");
        }
        if (TaskManager* tasks = TaskManager::getTaskManager()) tasks->reportGeneralEvent("Low coin balance");
        Dictionary* info = Dictionary::create();
        char number[64];
        info->setObject(String::create(g_sCurrentTheme), "theme");
        info->setObject(String::create("coins"), "currency");
        info->setObject(Integer::create(currentBet), "totalBet");
        std::snprintf(number, sizeof number, "%.1f", g_rMyBalance);
        info->setObject(String::create(number), "balance");
        std::snprintf(number, sizeof number, "%" PRId64, static_cast<int64_t>(g_rMyGems));
        info->setObject(String::create(number), "gems");
        std::snprintf(number, sizeof number, "%" PRId64, static_cast<int64_t>(Wallet::balanceOf(2)));
        info->setObject(String::create(number), "black_diamonds");
        AnalyticX::reportQXEvent("NOT_ENOUGH_COINS", "VIDEO_POKER_STAGE", "parameters", info);
        return;
    }
    if (!Wallet::addToBalance(-static_cast<double>(currentBet), "VideoPokerLayer::onDeal bet") &&
        Wallet::balanceOf(0) + currentBet > g_rMyBalance + 0.5) {
        SmartLogger::log("VideoPokerLayer::onDeal - the bet of %d coins was not saved", currentBet);
    }
    followNoMoneyChance();
    updateLevelProgress();
    saveHistoryVariables();
    disableTouches();
    SmartLogger::log("button draw clicked");
    for (MenuItem* item : {dealButton, bannerDealItem}) {
        if (!item) continue;
        item->setVisible(false);
        item->setEnabled(false);
    }
    if (dealDisabled) dealDisabled->setVisible(true);
    toggleMenuAndBetButtons(false);
    if (bannerBg) bannerBg->setOpacity(0);
    if (bannerLabel) bannerLabel->setString("");
    playEffect("deal.mp3");
    // Three cases need no clearing: the first hand, a table already cleared, and a win just taken,
    // since onTakeWin has run prepareNextGame itself. After a losing hand none of them holds, so
    // the old cards are first turned away and startDealing follows as the step.
    if (!hasPlayedHand || tableCleared || winTaken) {
        winTaken = false;
        startDealing();
        saveHistoryVariables();
    } else {
        prepareNextGame(&VideoPokerLayer::startDealing);
    }
}

// Turns the old cards away, opens the covers and, after kClearSeconds, calls the given method.
// onDeal passes startDealing, and onTakeWin passes afterTakeWin, which stops at an empty table.
void VideoPokerLayer::prepareNextGame(void (VideoPokerLayer::*step)()) {
    disableTouches();
    if (deck) deck->resetDrawnCards();
    if (resultBox) resultBox->setVisible(false);
    if (bannerBg) bannerBg->setVisible(false);
    // Both callers shown here set currentWin to zero beforehand, which is what empties the label;
    // a win that is still set stays displayed.
    if (currentWin == 0) updateWinSumLabel("");
    if (doubleWinMark) doubleWinMark->setVisible(false);
    if (doubleLoseMark) doubleLoseMark->setVisible(false);
    for (int i = 0; i < 5; ++i) {
        if (VideoPokerCard* card = handCards[static_cast<size_t>(i)].get()) {
            if (MenuItemSprite* item = card->getMenuItem()) {
                // A card that is shrinking away must no longer react to taps, so its callback is
                // detached first.
                item->setTarget(nullptr, nullptr);
                item->runAction(Sequence::create(
                    {DelayTime::create(0.075f), ScaleTo::create(0.075f, 0.f, 1.f), RemoveSelf::create()}));
            }
        }
        if (Sprite* cover = cardCovers[static_cast<size_t>(i)]) {
            cover->setVisible(true);
            cover->runAction(Sequence::create({DelayTime::create(0.085f), ScaleTo::create(0.075f, 1.f, 1.f)}));
        }
    }
    runAction(Sequence::create({DelayTime::create(kClearSeconds), TZFuncHelper::create([this, step] {
                                    // Both flags are set before the step runs: with handIsFinal
                                    // false, the coming hand can have cards held again, and
                                    // findPokerMatches picks the holding callback instead of the
                                    // glowing one.
                                    tableCleared = true;
                                    handIsFinal = false;
                                    if (cardsMenu) cardsMenu->removeAllChildren();
                                    (this->*step)();
                                })}));
}

// Draws all five cards first, then only animates them. Card i starts 0.2 s after the one before
// it: its cover closes in 0.05 s and the card opens from 0.06 to 0.16 s, so the third card (i = 2)
// opens between 0.46 and 0.56 s.
void VideoPokerLayer::startDealing() {
    prepareDealCardsLogic();
    for (int i = 0; i < 5; ++i) {
        const float t = 0.2f * static_cast<float>(i);
        Sprite* cover = cardCovers[static_cast<size_t>(i)];
        if (cover) {
            cover->runAction(
                Sequence::create({DelayTime::create(t), ScaleTo::create(0.05f, 0.f, 1.f), Hide::create()}));
        }
        VideoPokerCard* card = handCards[static_cast<size_t>(i)].get();
        MenuItemSprite* item = card ? card->getMenuItem() : nullptr;
        if (!item) continue;
        if (cover) item->setPosition(cover->getPosition());
        // The tag is the card's place in the hand; holdCard finds the card through it, so it must
        // match the index in handCards.
        item->setTag(i);
        item->setScaleX(0.f);
        if (cardsMenu) cardsMenu->addChild(item);
        const std::string sound = "card_flip" + std::to_string(i + 1) + ".mp3";
        item->runAction(
            Sequence::create({DelayTime::create(t + 0.06f), TZFuncHelper::create([sound] { playEffect(sound); }),
                              ScaleTo::create(0.1f, 1.f, 1.f)}));
    }
    runAction(
        Sequence::create({DelayTime::create(kHoldPhaseSeconds), TZFuncHelper::create([this] { setDrawState(); })}));
}

// The deck is asked once per hand whether the player may win, and the answer is kept in canWinHand
// because onDraw has to apply the same decision to the replacement cards.
void VideoPokerLayer::prepareDealCardsLogic() {
    if (!deck) return;
    canWinHand = deck->getCanUserWinHand();
    for (int i = 0; i < 5; ++i) {
        VideoPokerCard* card = generateRandomCard(menu_selector(VideoPokerLayer::onCardHeld));
        if (!canWinHand) card = replaceCard(card, menu_selector(VideoPokerLayer::onCardHeld));
        replaceHandCard(i, card);
    }
}

// Returns the given card if it is not similar to the recorded ones, otherwise a newly drawn one.
// The selector should be the one the first card was made with, since the redrawn card carries it
// instead. If drawing fails the result is null, and after 200 tries the last card drawn is
// returned as it is.
VideoPokerCard* VideoPokerLayer::replaceCard(VideoPokerCard* card, SEL_MenuHandler selector) {
    // Each pass records one card and takes it back when similar; 52 cards cannot all be similar to at most
    // nine recorded ones, yet a bound keeps a broken deck from looping.
    for (int tries = 0; card && deck && tries < 200 && deck->isSimilarCardExistsInDeck(card->getCard()); ++tries) {
        if (card->getMenuItem()) card->getMenuItem()->removeFromParent();
        card = generateRandomCard(selector);
        if (!card) break;
        const VP_CARD& c = card->getCard();
        SmartLogger::log("Video Poker - cards drawn: %s%s%s", c.color == VP_CARD_COLOR_BLACK ? "[B]" : "[R]",
                         VideoPokerCard::getCardValString(c.value).c_str(),
                         VideoPokerCard::getCardShapeString(c.shape).c_str());
    }
    return card;
}

// Opens the choice of cards. After half a second findPokerMatches holds the cards of a paying hand
// for the player, and only then do the draw button and touches come on, so no tap can mix with the
// automatic holding.
void VideoPokerLayer::setDrawState() {
    displayBanner("CHOOSE CARDS YOU WISH TO HOLD");
    runAction(Sequence::create({DelayTime::create(0.5f), TZFuncHelper::create([this] {
                                    findPokerMatches();
                                    if (dealDisabled) dealDisabled->setVisible(false);
                                    if (drawButton) {
                                        drawButton->setVisible(true);
                                        drawButton->setEnabled(true);
                                    }
                                    if (drawDisabled) drawDisabled->setVisible(false);
                                    enableTouches();
                                })}));
}

// The entry for the player's taps: it refuses them once the draw has begun or while touches are
// disabled, and leaves the rest to holdCard.
void VideoPokerLayer::onCardHeld(Ref* item) {
    if (handIsFinal || !touchesEnabled) return;
    holdCard(item);
}

// Has no check of touches because findPokerMatches uses it as a callback while they are still
// disabled. It toggles, so tapping a card that was held automatically releases it.
void VideoPokerLayer::holdCard(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    const int tag = node->getTag();
    if (VideoPokerCard* card = getHandCard(tag)) card->toggleHeld();
}

// Finds the card by its menu item rather than by tag, so an item that no longer belongs to the
// hand makes nothing glow.
void VideoPokerLayer::glowCard(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node) return;
    for (const auto& card : handCards) {
        if (card && card->getMenuItem() == node) card->glow();
    }
}

// Handed to VideoPokerCard::findPokerMatches as a callback. The covers are hidden and the items
// shown, so that the dimmed cards are what the player sees.
void VideoPokerLayer::grayOutAllCards() {
    for (Sprite* cover : cardCovers) {
        if (cover) cover->setVisible(false);
    }
    for (const auto& card : handCards) {
        if (card && card->getMenuItem()) {
            card->getMenuItem()->setVisible(true);
            card->getMenuItem()->setOpacity(VideoPokerCard::kDimmedOpacity);
        }
    }
}

// Serves both phases of a hand. Before the draw the matching cards go to holdCard, after it to
// glowCard; handIsFinal decides, so it must be set before the call. Empty places are passed as
// null.
POKER_WIN_RESULT VideoPokerLayer::findPokerMatches() {
    std::array<VideoPokerCard*, VideoPokerHandEvaluation::kHandSize> hand{};
    for (size_t i = 0; i < hand.size(); ++i) hand[i] = handCards[i].get();
    return VideoPokerCard::findPokerMatches(
        hand, handIsFinal, this,
        handIsFinal ? menu_selector(VideoPokerLayer::glowCard) : menu_selector(VideoPokerLayer::holdCard),
        callfunc_selector(VideoPokerLayer::grayOutAllCards));
}

// Replaces each card that is not held and schedules the result. The cards of the final hand are
// settled within this call; the animations only reveal them.
void VideoPokerLayer::onDraw(Ref*) {
    if (!touchesEnabled) return;
    handIsFinal = true;
    disableTouches();
    if (drawButton) {
        drawButton->setEnabled(false);
        drawButton->setVisible(false);
    }
    if (drawDisabled) drawDisabled->setVisible(true);
    SmartLogger::log("button draw clicked");
    if (bannerBg) bannerBg->setOpacity(0);
    if (bannerLabel) bannerLabel->setString("");
    for (int i = 0; i < 5; ++i) {
        const float t = 0.2f * static_cast<float>(i);
        VideoPokerCard* old = handCards[static_cast<size_t>(i)].get();
        if (!old) continue;
        MenuItemSprite* oldItem = old->getMenuItem();
        // A held card keeps its place and its deck record, and loses just the held mark.
        if (old->getIsHeld()) {
            SmartLogger::log("card removed");
            if (oldItem) oldItem->removeChildByTag(VideoPokerCard::kHeldMarkTag);
            continue;
        }
        // The discarded card leaves the deck's drawn cards before the new one is drawn, so that in
        // a hand that must lose the replacement is not compared with the very card it replaces.
        if (deck) deck->removeDrawnCard(old->getCard());
        SmartLogger::log("create new card");
        VideoPokerCard* card = generateRandomCard(menu_selector(VideoPokerLayer::doNothing));
        if (!canWinHand) card = replaceCard(card, menu_selector(VideoPokerLayer::doNothing));
        // If no card could be drawn, the old one stays in its place, and the hand still has a card
        // there to judge.
        if (!card) continue;
        MenuItemSprite* item = card->getMenuItem();
        if (item) {
            if (oldItem) item->setPosition(oldItem->getPosition());
            item->setTag(i);
            item->setScaleX(0.f);
            if (cardsMenu) cardsMenu->addChild(item);
        }
        // replaceHandCard may release the last reference to the old card while its menu item is
        // still animated below; this one keeps it alive until the end of the pass.
        RefPtr<VideoPokerCard> keepOld(old);
        replaceHandCard(i, card);
        SmartLogger::log("hide old card");
        if (oldItem) {
            oldItem->setTarget(nullptr, nullptr);
            oldItem->runAction(Sequence::create({ScaleTo::create(0.075f, 0.f, 1.f), RemoveSelf::create()}));
        }
        if (Sprite* cover = cardCovers[static_cast<size_t>(i)]) {
            cover->setVisible(true);
            // The cover opens from 0.085 to 0.16 s over the shrinking old card, waits, and closes
            // from t + 0.31 to t + 0.385 s, while the new card opens from t + 0.32 s. The two
            // delays must change together. For the second place t is 0.2, so its new card starts
            // at 0.52 s.
            cover->runAction(
                Sequence::create({DelayTime::create(0.085f), ScaleTo::create(0.075f, 1.f, 1.f),
                                  DelayTime::create(t + 0.15f), ScaleTo::create(0.075f, 0.f, 1.f), Hide::create()}));
        }
        if (item) {
            const std::string sound = "card_flip" + std::to_string(i + 1) + ".mp3";
            item->runAction(
                Sequence::create({DelayTime::create(t + 0.32f), TZFuncHelper::create([sound] { playEffect(sound); }),
                                  ScaleTo::create(0.075f, 1.f, 1.f)}));
        }
    }
    runAction(
        Sequence::create({DelayTime::create(kResultSeconds), TZFuncHelper::create([this] { playGameResult(); })}));
}

// Judges first, then shows: calcGameResult sets currentWin, and on a loss has already reset the
// table by the time "0" is written to the win label. Touches come back last, as onDeal and
// onTakeWin refuse to run without them.
void VideoPokerLayer::playGameResult() {
    if (drawDisabled) drawDisabled->setVisible(false);
    calcGameResult();
    if (currentWin < 1) {
        updateWinSumLabel("0");
    } else {
        displayYouWinLabels();
        playEffect("win.mp3");
    }
    enableTouches();
}

void VideoPokerLayer::calcGameResult() {
    hasPlayedHand = true;
    handIsFinal = true;
    const POKER_WIN_RESULT r = findPokerMatches();
    // The result's value is the multiplier: a result worth 3 on a bet of 5,000 wins 15,000. It is
    // widened to 64 bits before multiplying, because a result worth 9 on the top bet of
    // 500,000,000 gives 4,500,000,000, more than a 32-bit int holds.
    currentWin = static_cast<int64_t>(r) * currentBet;
    if (r < 1) {
        // The report comes before the reset, which would clear the doubleRounds it reads.
        reportDealAnalytics();
        resetGame();
        if (balanceComponent && balanceComponent->getIsLevelCompletedState()) {
            levelCompletePending = true;
            processlevelComplete();
        }
    } else {
        // A new prize: a win of an earlier hand still owed stays owed under its own id.
        owedWinId.clear();
        // Recorded before the buttons appear, so the win is already owed when the player can first
        // choose to take it or double it.
        oweOfferedWin();
        showWinningButtons();
    }
    displayBanner(VideoPokerPayTable::GetWinResultName(r));
}

void VideoPokerLayer::displayYouWinLabels() {
    const std::string text =
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(currentWin);
    if (resultBox) {
        resultBox->setVisible(true);
        // The fade of the previous win left the box at opacity 0, so it has to be made opaque
        // again. It stays for 1.5 s and is gone after 1.75 s.
        resultBox->setOpacity(255);
        resultBox->runAction(Sequence::create({DelayTime::create(1.5f), FadeOut::create(0.25f)}));
    }
    if (resultLabel) {
        char line[128];
        std::snprintf(line, sizeof line, "YOU WIN %s", text.c_str());
        resultLabel->setString(line);
        resultLabel->setOpacity(255);
        resultLabel->setScale(fontScale);
        resultLabel->runAction(Sequence::create({DelayTime::create(1.5f), FadeOut::create(0.25f)}));
    }
    updateWinSumLabel(text);
    for (int i = 0; i < 5; ++i) {
        Sprite* glow = winCardGlows[static_cast<size_t>(i)];
        if (!glow) continue;
        const float t = 0.2f * static_cast<float>(i) + 0.1f;
        // The last run left the glow stretched to 1.1 by 1.5. Two actions then run side by side
        // from the same delay: one grows the glow for 0.6 s, the other fades it in 0.2 s for the
        // first card and down to 0.12 s for the fifth.
        glow->setScale(1.f);
        glow->runAction(
            Sequence::create({DelayTime::create(t), FadeTo::create(0.f, 255), ScaleTo::create(0.6f, 1.1f, 1.5f)}));
        glow->runAction(
            Sequence::create({DelayTime::create(t), FadeOut::create(0.2f - 0.02f * static_cast<float>(i))}));
    }
}

// The menu button is offered along with the two choices. The double button's own animation starts
// after its fade, 0.3 s in, so the two do not overlap.
void VideoPokerLayer::showWinningButtons() {
    offerMenuButtonWithTheWin(true);
    if (takeWinButton) {
        takeWinButton->setOpacity(0);
        takeWinButton->setVisible(true);
        takeWinButton->runAction(Sequence::create({DelayTime::create(0.1f), FadeIn::create(0.2f)}));
    }
    if (doubleButton) {
        doubleButton->setOpacity(0);
        doubleButton->setVisible(true);
        doubleButton->runAction(Sequence::create({DelayTime::create(0.1f), FadeIn::create(0.2f),
                                                  TZFuncHelper::create([this] { runDoubleButtonAnimation(); })}));
    }
}

// The order matters: the win is paid, then reported while currentWin still holds it, then set to
// zero so that prepareNextGame empties the label. Touches are disabled at once, which keeps a
// second tap from getting here.
void VideoPokerLayer::onTakeWin(Ref*) {
    if (isDoubling || !touchesEnabled) return;
    disableTouches();
    if (takeWinDisabled) takeWinDisabled->setVisible(true);
    if (takeWinButton) takeWinButton->setVisible(false);
    if (doubleButton) doubleButton->setVisible(false);
    payOfferedWin("VideoPokerLayer::onTakeWin");
    if (SoundHelper* sound = getSharedSoundHelper()) takeWinSoundId = sound->playStageEffect("take_win.mp3", kThemeTag);
    // Set before the report, which would otherwise treat the hand as ended without its win taken.
    // The next onDeal also reads it to skip clearing the table.
    winTaken = true;
    reportDealAnalytics();
    if (takeWinButton && getParent()) {
        // A node's position is relative to its parent, so the parent converts it to world
        // coordinates for the flight of the coins.
        const Vec2 start = takeWinButton->getParent()
                               ? takeWinButton->getParent()->convertToWorldSpace(takeWinButton->getPosition())
                               : takeWinButton->getPosition();
        Tools::shootCoins(start, getGlobalLabelBalancePosition(), 7, getParent(), 2,
                          Tools::imageNameForName(kTakeWinCoin));
    }
    if (resultBox) resultBox->setVisible(false);
    currentWin = 0;
    if (doubleButton) doubleButton->setVisible(false);
    prepareNextGame(&VideoPokerLayer::afterTakeWin);
}

// The amount credited comes from the owed record under owedWinId; currentWin is used here for the
// log alone. The id is cleared whatever the outcome, so a repeated call finds nothing to pay.
void VideoPokerLayer::payOfferedWin(const char* source) {
    offerMenuButtonWithTheWin(false);
    SmartLogger::log("user won %lld coins in Video Poker", static_cast<long long>(currentWin));
    // The credit and the owed record's removal land together: a stop in between neither loses nor repeats it.
    // A win the launch paid already is not owed any more: nothing is paid twice.
    if (owedWinId.empty() || !OwedPrizes::pay(owedWinId, source)) {
        SmartLogger::log("%s - the win of %lld coins is not owed (paid, or not saved): nothing credited", source,
                         static_cast<long long>(currentWin));
    }
    owedWinId.clear();
}

// The menu button is shown while a win is offered even if the other buttons are disabled. When the
// offer ends it follows menuAndBetButtonsEnabled again, and the disabled picture is shown exactly
// when the button is not.
void VideoPokerLayer::offerMenuButtonWithTheWin(bool offered) {
    winOffered = offered;
    const bool shown = offered || menuAndBetButtonsEnabled;
    if (menuButton) menuButton->setVisible(shown);
    if (menuButtonDisabled) menuButtonDisabled->setVisible(!shown);
}

// The step that prepareNextGame runs after a win is taken. The table is left covered, with
// winTaken still true, so the next deal starts without another clearing.
void VideoPokerLayer::afterTakeWin() {
    resetGame();
    if (balanceComponent && balanceComponent->getIsLevelCompletedState()) {
        levelCompletePending = true;
        processlevelComplete();
    }
    displayBanner("TAP DEAL TO PLAY");
    enableTouches();
}

// Closes a hand, lost or taken, and reads currentWin, doubleRounds and the hand's cards, so it
// must be called before any of them is reset.
void VideoPokerLayer::reportDealAnalytics() {
    // A hand that ends without its win taken leaves nothing owed.
    if (!winTaken) withdrawOfferedWin();
    LastSpinResultData* data = LastSpinResultData::create();
    if (data) {
        data->setWinAmount(static_cast<double>(currentWin));
        data->setTotalBet(currentBet);
        data->setOriginalTotalBet(currentBet);
        data->setLines(1);
        data->setOddsID("");
        data->setMinBetIndex(0);
        data->setBetIndex(betIndex);
        if (TaskManager* tasks = TaskManager::getTaskManager()) {
            tasks->reportLastSpinResult(g_sCurrentTheme, data, getCardsValuesAsText());
        }
    }
    SmartLogger::log("Video Poker - hand %s", getCardsValuesAsText().c_str());
    // The two events below concern doubling only. After two rounds and a win of 60,000 the second
    // one carries {"correct_guesses":2,"win_amount":60000}.
    if (doubleRounds < 1) return;
    char json[160];
    std::snprintf(json, sizeof json, "{\"Round\":%d}", doubleRounds);
    // "parameters=<json>" as the other events write it: a percent-encoded text would reach the server
    // encoded twice.
    AnalyticX::reportQXEvent("Video Poker Double or nothing pressed", "NO_ODDS", std::string("parameters=") + json);
    std::snprintf(json, sizeof json, "{\"correct_guesses\":%d,\"win_amount\":%lld}", doubleRounds,
                  static_cast<long long>(currentWin));
    AnalyticX::reportQXEvent("DOUBLE_OR_NOTHING", "", std::string("parameters=") + json);
}

// Gives the values in hand order without suits, such as "T, 7, K, 2, Q", with "?" for an empty
// place.
std::string VideoPokerLayer::getCardsValuesAsText() const {
    std::string text;
    for (size_t i = 0; i < handCards.size(); ++i) {
        if (i) text += ", ";
        text += handCards[i] ? cardText(handCards[i]->getCard().value) : "?";
    }
    return text;
}

// Records currentWin as owed. An empty owedWinId means a new prize and gets a fresh id; an id that
// is still owed has its total replaced; an id no longer owed is left alone and kept, so that a
// later payOfferedWin credits nothing.
void VideoPokerLayer::oweOfferedWin() {
    Wallet::Credit credit;
    // This is the whole win and not the increase: when 15,000 has become 30,000, the credit passed
    // under the same id is 30,000.
    credit.coins = static_cast<double>(currentWin);
    // A new hand's win is a new prize; a won double raises the one owed, unless it was paid meanwhile.
    if (!owedWinId.empty() && !OwedPrizes::isOwed(owedWinId)) {
        SmartLogger::log("VideoPokerLayer - the win on the table (%s) was paid already: %lld coins not owed again",
                         owedWinId.c_str(), static_cast<long long>(currentWin));
        return;
    }
    if (owedWinId.empty()) owedWinId = OwedPrizes::freshId(kOwedWinPrefix);
    OwedPrizes::oweTotal(owedWinId, credit, "video poker hand");
    // A failed flush is only logged, and play goes on with the record queued.
    if (!KeyValueStore::getInstance()->flush()) {
        SmartLogger::log("VideoPokerLayer - the win on the table is queued, not yet on disk");
    }
}

// With no id there is nothing to withdraw and no flush is made, so it can be called for a hand
// that never had a win. Clearing the id makes the next oweOfferedWin start a new prize.
void VideoPokerLayer::withdrawOfferedWin() {
    if (owedWinId.empty()) return;
    OwedPrizes::withdraw(owedWinId);
    owedWinId.clear();
    KeyValueStore::getInstance()->flush();
}

// Turns an amount stored under kKeptWinKey into an owed prize. The key is removed whether the
// amount was owed or dropped, so the same coins are not owed again by the next call.
void VideoPokerLayer::moveKeptWinOfAnOlderVersion() {
    KeyValueStore* store = KeyValueStore::getInstance();
    if (!store || !store->keyExists(kKeptWinKey)) return;
    // A value of another type reads as no number, and is dropped as one.
    const double kept = store->getDoubleForKey(kKeptWinKey, std::nan(""));
    // NaN, the default for an unreadable value, fails the finite test. Of the amounts that pass,
    // only whole coins count: 1234.7 becomes 1234, while 0.4 rounds down to nothing and goes away
    // with the key.
    if (!std::isfinite(kept) || kept < 0.0 || kept > static_cast<double>(AppSettings::kMaxWalletAmount)) {
        SmartLogger::log("VideoPokerLayer::moveKeptWinOfAnOlderVersion - the kept win %f is no amount: dropped", kept);
    } else if (std::floor(kept) >= 1.0) {
        Wallet::Credit credit;
        credit.coins = std::floor(kept);
        SmartLogger::log("VideoPokerLayer::moveKeptWinOfAnOlderVersion - %.0f coins left on the table are owed",
                         credit.coins);
        OwedPrizes::owe(OwedPrizes::freshId(kOwedWinPrefix), credit, "video poker win of an older version");
    }
    // The owe above is queued: this flush commits it with the old key's removal.
    store->removeKey(kKeptWinKey);
    store->flush();
}
