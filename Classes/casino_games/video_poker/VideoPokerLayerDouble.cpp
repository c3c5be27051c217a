// Double or nothing: the whole win staked on a higher-card guess against the dealer's card. The deck decides
// once per double whether the guess may be won; when it may not, the dealer takes the highest value of the
// five and, after the pick, another face-down card is made to show what would have won. The pick decides the
// win owed: a won guess owes the doubled win, a lost one withdraws it, in the commit of the pick (before the
// cards turn).

#include "actions/Actions.h"
#include "casino_games/video_poker/VideoPokerDeck.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

namespace {

void playEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, VideoPokerLayer::kThemeTag);
}

// An ace is stored as 1 but ranks above the king, so 1 becomes 14 and other values pass unchanged.
// Ranks are for comparing only; the card itself keeps its raw value.
int rankOf(int value) {
    return value == 1 ? 14 : value;
}

}  // namespace

// Both values are raw card values, the dealer's first. Equal ranks count as won: a 9 against a 9
// wins, an ace (14) beats a king (13), and a king against an ace loses.
bool VideoPokerLayer::isDoubleGuessWon(int dealerValue, int pickedValue) {
    return rankOf(pickedValue) >= rankOf(dealerValue);
}

// With no deck the answer is true, so the dealer's card is left as dealt and dealerMustWinDouble
// is not set.
bool VideoPokerLayer::getCanUserWinDouble() {
    return deck ? deck->getCanUserWinDouble() : true;
}

// The first frame is shown at once because the schedule alone would wait three seconds for it.
// onDouble unschedules the same selector.
void VideoPokerLayer::runDoubleButtonAnimation() {
    doubleFrameIndex = 0;
    runNextDoubleButtonFrame();
    schedule(schedule_selector(VideoPokerLayer::runNextDoubleButtonFrame), 3.f);
}

void VideoPokerLayer::onDouble(Ref*) {
    // isDoubling stays set until handleDoubleOrNothingResult, so a second tap cannot start another
    // double while this one runs.
    if (isDoubling || !touchesEnabled) return;
    isDoubling = true;
    // Opens the guess again: onDoubleCardSelected refuses a pick while this flag is set.
    handIsFinal = false;
    disableTouches();
    offerMenuButtonWithTheWin(false);
    if (doubleWinMark) doubleWinMark->setVisible(false);
    if (takeWinDisabled) takeWinDisabled->setVisible(true);
    if (takeWinButton) takeWinButton->setVisible(false);
    if (doubleButton) doubleButton->setVisible(false);
    // Stops the light sweep, which would otherwise go on playing over the hidden button.
    unschedule(schedule_selector(VideoPokerLayer::runNextDoubleButtonFrame));
    // The dealing is handed over as the next step and not called directly here.
    prepareNextGame(&VideoPokerLayer::generateDoubleOrNothingCards);
    ++doubleRounds;
}

void VideoPokerLayer::generateDoubleOrNothingCards() {
    playEffect("double.mp3");
    if (deck) deck->resetDrawnCards();
    for (int i = 0; i < 5; ++i) {
        // Slot 0 is the dealer's and gets a handler that does nothing; slots 1 to 4 are the cards
        // to pick from.
        VideoPokerCard* card = generateRandomCard(i == 0 ? menu_selector(VideoPokerLayer::doNothing)
                                                         : menu_selector(VideoPokerLayer::onDoubleCardSelected));
        replaceHandCard(i, card);
        MenuItemSprite* item = card ? card->getMenuItem() : nullptr;
        if (!item) continue;
        if (Sprite* cover = cardCovers[static_cast<size_t>(i)]) item->setPosition(cover->getPosition());
        // The tag is the slot number, from which onDoubleCardSelected finds the card that was
        // tapped.
        item->setTag(i);
        // The face stays transparent because cardsMenu is drawn over the covers; it is made opaque
        // only when the card is turned.
        item->setOpacity(0);
        if (cardsMenu) cardsMenu->addChild(item);
    }
    // This must come before the dealer's card is fetched below, since the swap may put a different
    // card in slot 0. The flag carries the deck's answer to the pick, even when the dealer already
    // held the highest card and nothing was swapped.
    if (!getCanUserWinDouble()) {
        dealerMustWinDouble = true;
        replaceFirstCardToHighest();
    }
    if (Sprite* cover = cardCovers[0]) {
        cover->runAction(
            Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.075f, 0.f, 1.f), Hide::create()}));
    }
    VideoPokerCard* dealer = getHandCard(0);
    MenuItemSprite* dealerItem = dealer ? dealer->getMenuItem() : nullptr;
    const float lift = 0.02f * winSize.height;
    // The callback that ends the dealer's turn will not run in this case, so the banner and the
    // touches are given back here.
    if (!dealerItem) {
        SmartLogger::log("VideoPokerLayer::generateDoubleOrNothingCards - no dealer card");
        displayBanner("PICK A HIGHER CARD");
        enableTouches();
        return;
    }
    dealerItem->setScaleX(0.f);
    dealerItem->setOpacity(255);
    // The cover narrows from 0.5 s to 0.575 s and the card widens from 0.51 s to 0.585 s, which
    // reads as one card turning over. The lift ends at about 0.785 s, and only then can the player
    // pick.
    dealerItem->runAction(Sequence::create({DelayTime::create(0.51f), ScaleTo::create(0.075f, 1.f, 1.f),
                                            MoveBy::create(0.2f, Vec2(0.f, lift)), TZFuncHelper::create([this] {
                                                displayBanner("PICK A HIGHER CARD");
                                                enableTouches();
                                            })}));
}

void VideoPokerLayer::onDoubleCardSelected(Ref* sender) {
    if (handIsFinal || !touchesEnabled) return;
    auto* node = dynamic_cast<MenuItemSprite*>(sender);
    if (!node) return;
    // Set before anything else happens, so one double takes one pick however fast the taps follow.
    handIsFinal = true;
    disableTouches();
    playEffect("card_tap.mp3");
    const int k = node->getTag();
    if (k <= 0 || k >= 5) return;
    // The extra card goes into a slot other than 0 and k, so neither of the two cards compared
    // below changes. The flag is cleared so that it does not carry over into the next double.
    if (dealerMustWinDouble) {
        setOtherCardToBeHighest(k);
        dealerMustWinDouble = false;
    }
    VideoPokerCard* dealer = getHandCard(0);
    VideoPokerCard* picked = getHandCard(k);
    // With either card missing there is nothing to compare or turn, so the guess ends as a loss
    // straight away, without the animation.
    if (!dealer || !picked || !picked->getMenuItem()) {
        SmartLogger::log("VideoPokerLayer::onDoubleCardSelected - a card of the double is missing");
        withdrawOfferedWin();
        handleDoubleOrNothingResult(false);
        return;
    }
    const bool won = isDoubleGuessWon(dealer->getCard().value, picked->getCard().value);
    // The win is settled here and only shown later. A win of 500 is 1000 from this point, and
    // handleDoubleOrNothingResult prints it about 0.86 s afterwards without doubling it again.
    // After a loss currentWin keeps its old amount until that method clears it.
    if (won) {
        currentWin = 2 * currentWin;
        oweOfferedWin();
    } else {
        withdrawOfferedWin();
    }
    if (Sprite* cover = cardCovers[static_cast<size_t>(k)]) {
        cover->runAction(Sequence::create({ScaleTo::create(0.075f, 0.f, 1.f), Hide::create()}));
    }
    MenuItemSprite* item = picked->getMenuItem();
    item->setScaleX(0.f);
    item->setOpacity(255);
    const float lift = 0.02f * winSize.height;
    // The references keep both cards alive until the callback has run, even if their slots in the
    // hand are given other cards meanwhile.
    RefPtr<VideoPokerCard> dealerRef(dealer), pickedRef(picked);
    // The card begins to widen at 0.085 s, just after its cover has closed at 0.075 s. It is
    // lifted by 0.36 s and then rests half a second before the result is shown.
    item->runAction(Sequence::create({DelayTime::create(0.085f), ScaleTo::create(0.075f, 1.f, 1.f),
                                      MoveBy::create(0.2f, Vec2(0.f, lift)), DelayTime::create(0.5f),
                                      TZFuncHelper::create([this, dealerRef, pickedRef, won] {
                                          grayOutAllCards();
                                          if (dealerRef->getMenuItem()) glowCard(dealerRef->getMenuItem());
                                          MenuItemSprite* pickedItem = pickedRef->getMenuItem();
                                          glowCard(pickedItem);
                                          Sprite* mark = won ? doubleWinMark : doubleLoseMark;
                                          if (mark) {
                                              // Read here, after the lift, so the mark lands on
                                              // the card's raised place.
                                              mark->setPosition(pickedItem->getPosition());
                                              mark->setVisible(true);
                                          }
                                          playEffect(won ? "win_double.mp3" : "lose_double.mp3");
                                          handleDoubleOrNothingResult(won);
                                      })}));
}

// Ends the round for both outcomes. A win keeps the stake open, with Take win and Double on offer
// again; a loss clears the win, reports the hand and returns the table to its start.
void VideoPokerLayer::handleDoubleOrNothingResult(bool won) {
    enableTouches();
    isDoubling = false;
    if (won) {
        // The pick doubled the win and owes it.
        updateWinSumLabel(
            ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(currentWin));
        if (bannerBg) bannerBg->setVisible(false);
        displayBanner("TAKE WIN OR DOUBLE AGAIN");
        if (takeWinDisabled) takeWinDisabled->setVisible(false);
        if (takeWinButton) takeWinButton->setVisible(true);
        if (doubleButton) doubleButton->setVisible(true);
        offerMenuButtonWithTheWin(true);
        runDoubleButtonAnimation();
        return;
    }
    displayBanner("TAP DEAL TO PLAY AGAIN");
    currentWin = 0;
    updateWinSumLabel(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(0));
    reportDealAnalytics();
    resetGame();
    // Checked after resetGame, so the level-up comes over a table that is ready for the next hand.
    // A won guess skips it because the win is still in play.
    if (balanceComponent && balanceComponent->getIsLevelCompletedState()) {
        levelCompletePending = true;
        processlevelComplete();
    }
}

// Swaps the dealer's card with the highest of the five. With values 5, 9, 1, 13, 2 the ranks are
// 5, 9, 14, 13, 2, so slot 2 is the best: the dealer receives the ace and slot 2 the 5. New cards
// are built because the two places need different handlers; value and color carry over, the suit
// does not.
void VideoPokerLayer::replaceFirstCardToHighest() {
    int best = 0;
    int bestValue = 0;
    for (int i = 0; i < 5; ++i) {
        VideoPokerCard* card = getHandCard(i);
        if (!card) return;
        const int value = rankOf(card->getCard().value);
        // Strictly greater, so a dealer who already ties for the highest keeps his card.
        if (i == 0 || value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    if (best == 0) return;
    VideoPokerCard* oldDealer = getHandCard(0);
    VideoPokerCard* oldBest = getHandCard(best);
    const bool bestRed = oldBest->getCard().color == VP_CARD_COLOR_RED;
    const bool dealerRed = oldDealer->getCard().color == VP_CARD_COLOR_RED;
    RefPtr<VideoPokerCard> newDealer =
        GetCardAtWithSelector(bestValue, bestRed, menu_selector(VideoPokerLayer::doNothing));
    // The raw value will do as the index here. An ace would need 14, but a dealer holding an ace
    // ranks highest and has returned above.
    RefPtr<VideoPokerCard> newBest = GetCardAtWithSelector(oldDealer->getCard().value, dealerRed,
                                                           menu_selector(VideoPokerLayer::onDoubleCardSelected));
    // Both cards must exist before either slot is touched, so a failure leaves the dealt hand
    // whole.
    if (!newDealer || !newBest) return;
    const int places[2] = {0, best};
    VideoPokerCard* olds[2] = {oldDealer, oldBest};
    VideoPokerCard* news[2] = {newDealer.get(), newBest.get()};
    // Everything needed from the old cards is read in this loop, because the next one replaces
    // them in the hand and these are plain pointers.
    for (int j = 0; j < 2; ++j) {
        MenuItemSprite* oldItem = olds[j]->getMenuItem();
        MenuItemSprite* item = news[j]->getMenuItem();
        if (item) {
            if (oldItem) item->setPosition(oldItem->getPosition());
            item->setOpacity(0);
            item->setTag(places[j]);
        }
        if (oldItem) oldItem->removeFromParent();
    }
    for (int j = 0; j < 2; ++j) {
        replaceHandCard(places[j], news[j]);
        if (news[j]->getMenuItem() && cardsMenu) cardsMenu->addChild(news[j]->getMenuItem());
    }
}

// Puts a card that would have won into a slot that is neither the dealer's nor the picked one, so
// the reveal shows what the player missed.
void VideoPokerLayer::setOtherCardToBeHighest(int picked) {
    int b = 0;
    // Starting from 0 forces at least one draw. Three of the five slots are acceptable, so the
    // limit is hardly ever reached; it only guarantees an end, and the next line then settles on
    // slot 1, or on 2 if 1 was picked.
    for (int tries = 0; tries < 1000 && (b == 0 || b == picked); ++tries)
        b = static_cast<int>(RandomSource::nextModulo(5));
    if (b == 0 || b == picked) b = picked == 1 ? 2 : 1;
    VideoPokerCard* dealer = getHandCard(0);
    VideoPokerCard* old = getHandCard(b);
    if (!dealer || !old || !deck) return;
    const int d = dealer->getCard().value;
    // One above the dealer is enough: a 9 is answered by a 10, a queen by a king. An ace or king
    // is answered by its equal, which wins under isDoubleGuessWon.
    const int w = d == 1 || d == 13 ? d : d + 1;
    // The index of the half: an ace is the second quarter's first card, every other value its own place.
    const int index = w == 1 ? 14 : w;
    bool red = (RandomSource::next() & 1u) == 0;
    RefPtr<VideoPokerCard> card = GetCardAtWithSelector(index, red, menu_selector(VideoPokerLayer::doNothing));
    // If the deck already has this card, the same value is made in the other color.
    if (card && deck->cardExistsInDeck(card->getCard())) {
        red = !red;
        card = GetCardAtWithSelector(index, red, menu_selector(VideoPokerLayer::doNothing));
    }
    if (!card) return;
    MenuItemSprite* oldItem = old->getMenuItem();
    if (MenuItemSprite* item = card->getMenuItem()) {
        if (oldItem) item->setPosition(oldItem->getPosition());
        item->setOpacity(0);
        item->setTag(b);
        if (oldItem) oldItem->removeFromParent();
        if (cardsMenu) cardsMenu->addChild(item);
    }
    replaceHandCard(b, card.get());
}
