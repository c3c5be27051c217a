// A won card's prize, the win screen, the crediting, the stamp card and the fifth-card award.
//
// The prize is credited the moment it is drawn, in one commit with the kept card's release, the card's count
// and a fifth card's award due, so a flow that stops before collect loses nothing and a start never reopens a
// card that was paid; collect and close only show the coins or gems flying and move on. The award card's
// result is credited (or its free card kept) in one commit with the award's end.

#include <climits>
#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/CoinStoreService.h"
#include "nodes/LayerColor.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace scratch_off_screens {
MenuItem* buttonOf(const std::string& staticPath, const std::string& pressedPath, const std::string& name, Ref* target,
                   SEL_MenuHandler selector);
}  // namespace scratch_off_screens
using scratch_off_screens::buttonOf;

namespace {

// Goes with each wallet credit made here, for the drawn prize and for the award's coins or gems
// alike, so the name covers more than the one step it mentions.
constexpr const char* kSource = "ScratchOffManager::creditDrawnPrize";
// Seconds between a collect or close press and the next screen. The base layer has to stay up for
// this long, because the flying coins are launched on it.
constexpr float kCollectDelay = 2.f;
constexpr int kStampTooltipTimes = 5;

// Turns a number into text with one decimal for the analytics reports, so 12.34 is sent as "12.3"
// and a currency that was not won as "0.0".
String* oneDecimal(double value) {
    return String::createWithFormat("%.1f", value);
}

// The card won with three uncovered jackpot symbols.
Sprite* pictureOrEmpty(const std::string& name) {
    // Callers use the result without a null check. A picture that cannot be made is logged and
    // replaced by an empty sprite, which still takes children, tags and actions, so a screen with
    // missing art keeps its buttons and its flow.
    if (Sprite* sprite = Sprite::create(Tools::imageNameByFeatureTag(name, ScratchOffManager::kFeatureTag)))
        return sprite;
    SmartLogger::log("ScratchOffManager - picture \"%s\" is missing", name.c_str());
    return Sprite::create();
}

// Drops the fraction before formatting instead of rounding, so 1999.9 is shown as 1999 and the
// label never names more than was won.
std::string commas(double value) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
        static_cast<int64_t>(std::trunc(value)));
}

}  // namespace

// Longer numbers get a smaller label so that they fit the win box. The limits belong to the next
// step down: 99,999,999 gives 0.95, exactly 100,000,000 gives 0.9, and 1,000,000,000 or more gives
// 0.8.
float ScratchOffManager::prizeLabelScale(double prize) {
    if (prize < 100000000.0) return 0.95f;
    if (prize < 1000000000.0) return 0.9f;
    return 0.8f;
}

// True when the saved count stands on a full set of five: 5 and 10 pass, 7 does not. The lower
// bound matters for 0, which is also divisible by five but means that no card has been scratched.
bool ScratchOffManager::is5thScratchCard() {
    const int n = AppSettings::getNumberOfCardsScratched();
    return n >= 5 && n % 5 == 0;
}

// Draws anew on each call, so it has to run once per card, with the result kept in wonPrize. It
// reads isWinningSymbolJackpot, which must be set from the card beforehand, and leaves the
// multiplier in jackpotMultiplier for the report. A base draw of 2000 with a multiplier of 3 gives
// 6000. Without an offer the prize is 0.
double ScratchOffManager::getWinningPrize() {
    if (!promoData) return 0.0;
    double prize = Tools::randomDoubleBetween(promoData->basePrizeMin, promoData->basePrizeMax);
    // Reset on each draw, otherwise a card without a jackpot would report the multiplier of an
    // earlier one.
    jackpotMultiplier = 1.f;
    if (isWinningSymbolJackpot) {
        jackpotMultiplier = Tools::randomFloatBetween(static_cast<float>(promoData->jackpotMultiplierMin),
                                                      static_cast<float>(promoData->jackpotMultiplierMax));
        prize *= jackpotMultiplier;
    }
    return prize;
}

// Handles the card's win notice: it draws the prize, commits it, reports it and then waits for the
// card's animation to finish. The win screen is not opened here but by the observer registered at
// the end, so it cannot come up before the commit has been tried.
void ScratchOffManager::pumpWinningSquares(Ref* object) {
    // Only the flow's own card: a bundle-boost card posts the same win.
    if (!scratchOffCardLayer || object != scratchOffCardLayer || !isScratchCardScreenShown || !promoData) return;
    // One card pays once: with the observer gone, a repeated notice from the same card cannot draw
    // and credit a second prize.
    stopObserving(kCardWonEvent);
    ScratchOffCardLayer* card = scratchOffCardLayer;
    // Has to be read before the draw below, which decides by this flag whether the multiplier
    // applies.
    isWinningSymbolJackpot = card->isWinningSymbolJackpot();
    card->setEnable(false);
    card->disableTouchesThrough();
    wonPrize = getWinningPrize();

    // The card's completion, one commit: the prize, the kept card let go, the card counted, a fifth card's
    // award due. A commit that fails changes none of them: the card stays kept and is paid when reopened.
    const bool gems = promoData->isPrizeGems;
    Wallet::Credit credit;
    // Coins are credited as the drawn double, while gems must first convert to a whole count. When
    // that conversion fails it is logged and the commit still goes ahead, so the card is counted
    // and let go all the same.
    if (!gems) {
        credit.coins = wonPrize;
    } else if (!Wallet::wholeCountOf(wonPrize, credit.gems)) {
        SmartLogger::log("ScratchOffManager - %f is no count of gems, nothing added", wonPrize);
    }
    // The new count is worked out here and written with the credit instead of through a setter of
    // its own, because a separate write could leave the count and the prize disagreeing after a
    // stop between the two.
    const int before = AppSettings::getNumberOfCardsScratched();
    // At INT_MAX the count stays put, since adding one would overflow a signed int, which is
    // undefined. That ceiling leaves a remainder of 2 when divided by five, so a stuck count does
    // not raise an award on each further card.
    const int32_t scratched = before < INT_MAX ? before + 1 : before;
    Wallet::Records records = {{kKeptOfferKey, std::string()}, {kCardsScratchedKey, scratched}};
    // Tested on the new count, not the old one: going from 4 to 5 adds the award record, going
    // from 5 to 6 does not. The record carries the offer's own text, and being in the same list it
    // is saved together with the prize or not at all.
    if (scratched % 5 == 0) records.emplace_back(kAwardDueKey, promoData->toKeptText());
    if (!Wallet::creditWithRecords(credit, records, kSource)) {
        SmartLogger::log("ScratchOffManager - the card's prize of %f could not be saved: the card stays kept",
                         wonPrize);
    }

    Dictionary* parameters = Dictionary::create();
    // Prize ranges are reported per currency, and the currency not in play is sent as 0.0. A gem
    // card with a range of 10 to 20 therefore sends gems 10.0 and 20.0 and coins 0.0 and 0.0.
    parameters->setObject(oneDecimal(gems ? promoData->basePrizeMin : 0.0), "gems_prize_min");
    parameters->setObject(oneDecimal(gems ? promoData->basePrizeMax : 0.0), "gems_prize_max");
    parameters->setObject(oneDecimal(gems ? 0.0 : promoData->basePrizeMin), "coins_prize_min");
    parameters->setObject(oneDecimal(gems ? 0.0 : promoData->basePrizeMax), "coins_prize_max");
    parameters->setObject(Integer::create(gems ? 1 : 0), "isPrizeGems");
    parameters->setObject(Integer::create(gems ? 0 : 1), "isPrizeCoins");
    parameters->setObject(Integer::create(isFreeCard ? 1 : 0), "isFreeCard");
    parameters->setObject(Integer::create(isAutoScratchedCard ? 1 : 0), "isAutoScratchedCard");
    parameters->setObject(String::create(getScratchCardPrice()), "dollars");
    parameters->setObject(oneDecimal(gems ? 0.0 : wonPrize), "coinsWon");
    parameters->setObject(oneDecimal(gems ? wonPrize : 0.0), "gemsWon");
    parameters->setObject(oneDecimal(jackpotMultiplier), "jackpotMultiplier");
    parameters->setObject(Integer::create(numConsecutiveScratches), "num_consecutive_scratches");
    parameters->setObject(String::create(promoData->promoId), "promoId");
    parameters->setObject(String::create(promoData->placement), "placement");
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_COMPLETED_SCRATCHING", "parameters", parameters);
    Tools::logEvent("Scratch off Card promo - card completed scratching");

    // Cleared only after the report above has read them, so that the next card does not inherit
    // how this one was obtained or scratched.
    isAutoScratchedCard = false;
    isFreeCard = false;
    observe(kFinishPumpingEvent, notification_selector(ScratchOffManager::removeScratchCardScreenAndDisplayWinScreen));
}

// Runs when the card's winning animation is over. The flow may have been closed while it played,
// hence the check before any screen is touched. The card screen goes first, then the win screen is
// built on the same base layer.
void ScratchOffManager::removeScratchCardScreenAndDisplayWinScreen(Ref*) {
    stopObserving(kFinishPumpingEvent);
    if (!isFlowOpen()) return;
    removeScratchCardScreen();
    displayWinScreen();
}

// ---- the win screen ---------------------------------------------------------------------------------

void ScratchOffManager::displayWinScreen() {
    if (isWinScreenShown || !baseLayer || !promoData) return;
    isWinScreenShown = true;
    // Arms the buttons again. endWinScreen sets this flag at a press and does not clear it, so
    // without the reset a second win screen in the same flow would ignore both of its buttons.
    endingScreen = false;
    // The fifth card's award, when this card made it due, comes before the offer to scratch again.
    if (isAwardDue()) {
        decodeAhead({Step::AwardOffer, Step::ScratchAgain});
    } else {
        decodeAhead({Step::ScratchAgain});
    }
    Sprite* back = addBackground("scratch_off_card_counter_bg_02");
    const Size size = back->getContentSize();

    Menu* closeMenu = addMenu(back, 14, kCloseTag, ModalLayer::kTouchPriority);
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::removeWinScreenAndExit));
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    // The menu can be null, and the button is then left out instead of being added through a null
    // pointer. The collect menu below is treated the same way.
    if (closeMenu) closeMenu->addChild(close);
    Menu* collectMenu = addMenu(back, 17, kCollectMenuTag, ModalLayer::kTouchPriority);
    const std::string collectName = "scratch_off_card_button_collect";
    MenuItem* collect = buttonOf(image(collectName + "_static"), image(collectName + "_pressed"), collectName, this,
                                 menu_selector(ScratchOffManager::removeWinScreenAndDisplayScratchAgainScreen));
    collect->setAnchorPoint(Vec2(0.5f, 0.f));
    collect->setPosition(Vec2(0.5f * size.width, 0.03f * size.height));
    if (collectMenu) collectMenu->addChild(collect);

    Sprite* katie = pictureOrEmpty("scratch_off_card_katie_win");
    katie->setAnchorPoint(Vec2(0.5f, 0.f));
    katie->setPosition(Vec2(0.106f * size.width, 0.037f * size.height));
    back->addChild(katie, 5);
    Sprite* panel = pictureOrEmpty("scratch_off_card_win_bg");
    panel->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    back->addChild(panel, 3);
    Sprite* title = pictureOrEmpty("scratch_off_card_win_congratulations");
    title->setPosition(Vec2(0.5f * panel->getContentSize().width, 0.82f * panel->getContentSize().height));
    panel->addChild(title, 4);
    winBox = pictureOrEmpty("scratch_off_card_win_box");
    winBox->setPosition(Vec2(0.5f * size.width, 0.45f * size.height));
    back->addChild(winBox, 10);
    Sprite* youWon = pictureOrEmpty("scratch_off_card_win_you_won");
    youWon->setPosition(panel->getPosition() + Vec2(0.f, 0.1f * panel->getContentSize().height));
    back->addChild(youWon, 11);

    const Size box = winBox->getContentSize();
    Sprite* icon = pictureOrEmpty(promoData->isPrizeGems ? "scratch_off_card_gem" : "scratch_off_card_scratching_coin");
    icon->setPosition(Vec2(0.2f * box.width, 0.5f * box.height));
    winBox->addChild(icon, 12);
    LabelBMFont* amount = LabelBMFont::create(commas(wonPrize), Tools::fontNameForName("LobbyFontBig"));
    // By now both menus are in place, so returning early costs only the amount: the player can
    // still collect or close and the flow goes on.
    if (!amount) {
        SmartLogger::log("ScratchOffManager::displayWinScreen - the amount label cannot be made");
        return;
    }
    const Size iconSize = icon->getContentSize();
    amount->setTag(kAmountLabelTag);
    // Anchored at its left edge, the label grows to the right, away from the icon, while it scales
    // up.
    amount->setAnchorPoint(Vec2(0.f, 0.5f));
    amount->setPosition(Vec2(1.1f * iconSize.width, 0.4f * iconSize.height));
    icon->addChild(amount, 13);
    const float s = prizeLabelScale(wonPrize);
    const float labelWidth = amount->getContentSize().width;
    // Centres icon and label as one group, replacing the provisional x set above. The label's
    // content width is unscaled, so it is multiplied by the final scale s. With a box of 400, an
    // icon of 60, a label of 200 and s of 0.95 the group is 60 + 12 + 190 = 262 wide, its left
    // edge lies at 69 and the icon's centre at 99.
    icon->setPositionX((box.width - (iconSize.width + 0.03f * box.width + s * labelWidth)) * 0.5f +
                       iconSize.width * 0.5f);
    // Starts invisible and springs slightly past s before settling there. The layout above already
    // allowed for the final size, so nothing moves when the animation ends.
    amount->setScale(0.f);
    amount->runAction(EaseBackOut::create(ScaleTo::create(0.2f, s)));
}

void ScratchOffManager::removeWinScreen() {
    if (!isWinScreenShown) return;
    clearBaseLayer();
    isWinScreenShown = false;
}

// Looks the menus up by tag on the background, so the tags given in displayWinScreen must match
// the two listed here. A menu that was never added is skipped.
void ScratchOffManager::disableWinScreenButtons() {
    Node* back = background();
    if (!back) return;
    for (int tag : {kCloseTag, kCollectMenuTag}) {
        if (auto* menu = dynamic_cast<Menu*>(back->getChildByTag(tag))) menu->setEnabled(false);
    }
}

// Shared ending for collect and close; the argument says whether the flow goes on or ends. The
// coins fly first, and after the delay the win screen is removed and exactly one of three things
// follows: the base layer goes, the award screen opens, or the offer to scratch again does.
void ScratchOffManager::endWinScreen(bool toAwardOrAgain) {
    // Both menus go off at the press: a second press (or the other button in the same frame) does nothing.
    if (endingScreen || !isWinScreenShown || !baseLayer) return;
    endingScreen = true;
    disableWinScreenButtons();
    collectWonPrize(!promoData || !promoData->isPrizeGems);
    if (toAwardOrAgain) isScratchAgainScreenShown = false;
    // The delay runs as an action of the base layer, so removing that layer with cleanup in the
    // meantime also cancels the step to the next screen. isAwardDue is asked inside the callback,
    // so the choice reflects the record as it stands after the wait.
    baseLayer->runAction(Sequence::create(DelayTime::create(kCollectDelay), CallFunc::create([this, toAwardOrAgain] {
                                              removeWinScreen();
                                              if (!toAwardOrAgain) {
                                                  removeBaseLayer();
                                              } else if (isAwardDue()) {
                                                  display5thScratchAwardScreen();
                                              } else {
                                                  displayScratchAgainScreen();
                                              }
                                          })));
}

void ScratchOffManager::removeWinScreenAndDisplayScratchAgainScreen(Ref*) {
    endWinScreen(true);
}

void ScratchOffManager::removeWinScreenAndExit(Ref*) {
    // With an award due close acts as collect, so the award is never skipped.
    endWinScreen(isAwardDue());
}

// Serves both the win screen and the award's result, launching from whichever win box is current.
// It changes no balance, so adding a credit here would pay the prize twice.
void ScratchOffManager::collectWonPrize(bool toCoins) {
    // The prize was credited when it was drawn: collecting shows it.
    const double shown = wonPrize;
    // Zeroed before the checks below, so a further call finds nothing to show even when this one
    // had to return early for want of a layer or box.
    wonPrize = 0.0;
    if (shown <= 0.0 || !baseLayer || !winBox || !winBox->getParent()) return;
    // The box's position is in its parent's coordinates, so the parent does the conversion: the
    // background on the win screen, the award panel on the award's result.
    const Vec2 from = winBox->getParent()->convertToWorldSpace(winBox->getPosition());
    // Coins and gems fly to different spots near the top of the screen. With a window of 1000 by
    // 500 coins go to (200, 470) and gems to (480, 470).
    const Vec2 to(toCoins ? 0.2f * winSize.width : 0.48f * winSize.width, 0.94f * winSize.height);
    Tools::shootCoins(from, to, 15, baseLayer.get(), 23,
                      image(toCoins ? "scratch_off_card_scratching_coin" : "scratch_off_card_gem"));
}

// ---- the stamp card ---------------------------------------------------------------------------------

Sprite* ScratchOffManager::getScratcherStampWithShowingTooltip(bool showTooltip, bool emptyAtFive) {
    Sprite* stamp = pictureOrEmpty("scratch_off_card_award_scratcher_stamp_bg");
    const Size size = stamp->getContentSize();
    const int n = AppSettings::getNumberOfCardsScratched();
    if (n > 0) {
        // A multiple of five leaves a remainder of 0, which can mean a full card or a fresh one,
        // and emptyAtFive decides. At a count of 7 two marks appear either way; at 5 or 10 there
        // are five marks, or none when emptyAtFive is set.
        int marks = n % 5;
        if (marks == 0 && !emptyAtFive) marks = 5;
        for (int i = 0; i < marks; ++i) {
            Sprite* mark = pictureOrEmpty("scratch_off_card_award_scratcher_stamp_checkbox_mark");
            mark->setTag(kStampMarkTag);
            mark->setPosition(
                Vec2(0.158f * size.width + i * (mark->getContentSize().width + 5.f), 0.255f * size.height));
            stamp->addChild(mark, 8);
        }
    }
    // The number of showings is saved through AppSettings and raised each time the tooltip is
    // added, so it appears on the first five stamp cards that ask for it and no more. Callers
    // passing false do not use up a showing.
    const int shownTimes = AppSettings::getNumberOfConsecutiveScratchTooltipShown();
    if (showTooltip && shownTimes < kStampTooltipTimes) {
        Sprite* tooltip = pictureOrEmpty("scratch_off_card_award_scratcher_stamp_tooltip");
        tooltip->setTag(kStampTooltipTag);
        tooltip->setAnchorPoint(Vec2(0.5f, 0.f));
        tooltip->setPosition(Vec2(0.5f * size.width, 0.9f * size.height));
        stamp->addChild(tooltip, 9);
        AppSettings::setNumberOfConsecutiveScratchTooltipShown(shownTimes + 1);
        tooltip->runAction(Sequence::create(DelayTime::create(10.f), FadeTo::create(0.8f, 0)));
    }
    return stamp;
}

// ---- the fifth-card award ---------------------------------------------------------------------------

void ScratchOffManager::display5thScratchAwardScreen() {
    if (is5thScratchAwardScreenShown || !baseLayer) return;
    is5thScratchAwardScreenShown = true;
    decodeAhead({Step::AwardCard, Step::Reveals, Step::AwardResult});
    addDimLayer(180);
    Sprite* back = addBackground("scratch_off_card_counter_bg_03");
    back->setOpacity(0);
    back->runAction(FadeTo::create(fadeDuration, 255));
    addHostess(back, "scratch_off_card_katie_01", "scratch_off_card_bubble_05", Vec2(-0.014f, 0.006f));
    const Size size = back->getContentSize();
    Menu* menu = addMenu(back, 14, 0, ModalLayer::kTouchPriority);
    // Closing does not skip the award.
    MenuItem* close =
        buttonOf(image("scratch_off_card_button_x"), image("scratch_off_card_button_x"), "scratch_off_card_button_x",
                 this, menu_selector(ScratchOffManager::remove5thScratchAwardScreenAndDisplayAwardScratchCard));
    close->setTag(kCloseTag);
    close->setPosition(Vec2(0.975f * size.width, 0.97f * size.height));
    const std::string claim = "scratch_off_card_button_claim_my_gift";
    MenuItem* main = buttonOf(image(claim + "_static"), image(claim + "_pressed"), claim, this,
                              menu_selector(ScratchOffManager::remove5thScratchAwardScreenAndDisplayAwardScratchCard));
    main->setAnchorPoint(Vec2(0.5f, 0.f));
    main->setPosition(Vec2(0.505f * size.width, 0.035f * size.height));
    if (menu) {
        menu->addChild(close);
        menu->addChild(main);
    }
    // Asks for no tooltip and for a full card: the fifth card was counted before this screen
    // opens, so the count is a multiple of five and would otherwise give no marks at all.
    Sprite* stamp = getScratcherStampWithShowingTooltip(false, false);
    stamp->setAnchorPoint(Vec2(1.f, 0.f));
    stamp->setPosition(Vec2(0.973f * size.width, 0.037f * size.height));
    back->addChild(stamp, 7);
}

// Clearing the flag is what lets the screen be shown again, and it also turns a late second press
// into nothing.
void ScratchOffManager::remove5thScratchAwardScreen() {
    if (!is5thScratchAwardScreenShown) return;
    clearBaseLayer();
    is5thScratchAwardScreenShown = false;
}

void ScratchOffManager::remove5thScratchAwardScreenAndExit(Ref*) {
    remove5thScratchAwardScreen();
    removeBaseLayer();
}

void ScratchOffManager::remove5thScratchAwardScreenAndDisplayAwardScratchCard(Ref*) {
    // Close and claim both lead here. The first press clears the flag through the removal below,
    // so a second one in the same frame stops at this line instead of opening another award card.
    if (!is5thScratchAwardScreenShown) return;
    remove5thScratchAwardScreen();
    showAwardCard();
}

// Puts the award card on the base layer and waits for its win notice. If there is no base layer or
// the card cannot be made, the flow moves on to the offer to scratch again instead of stopping on
// an empty screen, and the award's record is not ended here.
void ScratchOffManager::showAwardCard() {
    ScratchOffAwardCardLayer* card = baseLayer ? ScratchOffAwardCardLayer::create() : nullptr;
    if (!card) {
        SmartLogger::log("ScratchOffManager::showAwardCard - no award card: the scratch-again screen follows");
        displayScratchAgainScreen();
        return;
    }
    awardCardLayer = card;
    isAwardCardScreenShown = true;
    // Kept disabled while it is placed and until the observer is registered. Enabled earlier, the
    // card could be won with nobody listening, and the flow would wait forever.
    card->setEnable(false);
    const Size window = Director::getInstance()->getWinSize();
    card->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    baseLayer->addChild(card, kAwardCardZOrder);
    observe(kCardWonEvent, notification_selector(ScratchOffManager::onAwardCardWon));
    card->setEnable(true);
}

void ScratchOffManager::onAwardCardWon(Ref* object) {
    // Only the flow's own award card: other cards post the same win.
    auto* card = dynamic_cast<ScratchOffAwardCardLayer*>(awardCardLayer);
    if (!card || object != card || !isAwardCardScreenShown) return;
    stopObserving(kCardWonEvent);
    // No more scratching once the symbol is known: the card stays visible beside the result panel
    // until removeAwardYouWonScreen takes it away.
    card->setEnable(false);
    displayAwardYouWonScreenForSymbol(card->getWonSymbolType());
}

// Turns the won symbol into an amount, a report name and a button, commits the award, and then
// builds the panel. The commit comes before any of the visuals, so a stop during the animation
// does not cost the player the award.
void ScratchOffManager::displayAwardYouWonScreenForSymbol(const std::string& symbolType) {
    if (isAwardYouWonScreenShown || !baseLayer || !promoData) return;
    isAwardYouWonScreenShown = true;
    endingScreen = false;
    stopObserving(kCardWonEvent);
    // A free card opens the bought card next, coins or gems the offer to scratch again.
    decodeAhead({Step::BoughtCard, Step::ScratchAgain});
    addDimLayer(180);

    std::string amountText;
    std::string rewardType;
    std::string buttonName = "scratch_off_card_button_collect";
    // These three still hold values from earlier cards. Each branch below sets only what it needs,
    // so a free card or an unknown symbol relies on wonPrize being 0 here.
    isFreeCard = false;
    isAwardPrizeGems = false;
    wonPrize = 0.0;
    // The award is given once: the commit that gives it ends it, and an award no longer due gives nothing.
    const bool due = isAwardDue();
    if (!due) {
        SmartLogger::log("ScratchOffManager - no award is due: the award card's %s gives nothing", symbolType.c_str());
    }
    const Wallet::Records ended = {{kAwardDueKey, std::string()}};
    if (symbolType == kAwardCoins) {
        wonPrize = promoData->award5thCardPrizeCoins;
        amountText = commas(wonPrize) + " COINS";
        rewardType = "coins";
        Wallet::Credit credit;
        credit.coins = wonPrize;
        if (due && !Wallet::creditWithRecords(credit, ended, kSource))
            SmartLogger::log("ScratchOffManager - the award of %f coins could not be saved: still due", wonPrize);
    } else if (symbolType == kAwardGems) {
        isAwardPrizeGems = true;
        wonPrize = promoData->award5thCardPrizeGems;
        amountText = commas(wonPrize) + " GEMS";
        rewardType = "gems";
        Wallet::Credit credit;
        credit.gems = promoData->award5thCardPrizeGems;
        if (due && !Wallet::creditWithRecords(credit, ended, kSource))
            SmartLogger::log("ScratchOffManager - the award of %f gems could not be saved: still due", wonPrize);
    } else if (symbolType == kAwardCard) {
        // Besides choosing the text, this flag decides what the button does:
        // awardCardWinCollectOrScratch opens a card when it is set and collects when it is not.
        isFreeCard = true;
        amountText = "A SCRATCH CARD";
        rewardType = "free_card";
        buttonName = "scratch_off_card_button_scratch";
        // The free card is kept as a bought one is, in the award's last commit: a stop before it is scratched
        // leaves it for the next start to reopen.
        if (due && !KeyValueStore::getInstance()->setValuesAtomically(
                       {{kKeptOfferKey, promoData->toKeptText()}, {kAwardDueKey, std::string()}})) {
            SmartLogger::log("ScratchOffManager - the free card could not be saved: the award is still due");
        }
    } else {
        // An unknown symbol makes no commit, so the award's record is left as it was. wonPrize
        // stays 0, which makes the collect press skip the flying coins and simply move on.
        SmartLogger::log("ScratchOffManager - award symbol \"%s\" unknown, nothing won", symbolType.c_str());
        amountText = "0 COINS";
        rewardType = "coins";
    }

    Sprite* panel = pictureOrEmpty("scratch_off_card_award_win_bg");
    panel->setTag(kAwardPanelTag);
    panel->setPosition(Vec2(0.5f * winSize.width, 0.35f * winSize.height));
    panel->setScale(0.f);
    panel->runAction(ScaleTo::create(0.4f, 1.f));
    baseLayer->addChild(panel, 3);
    const Size size = panel->getContentSize();
    winBox = pictureOrEmpty("scratch_off_card_win_box");
    winBox->setPosition(Vec2(0.5f * size.width, 0.36f * size.height));
    panel->addChild(winBox, 10);
    Sprite* youWon = pictureOrEmpty("scratch_off_card_win_you_won");
    youWon->setPosition(Vec2(0.5f * size.width, 0.53f * size.height));
    panel->addChild(youWon, 11);
    const Size box = winBox->getContentSize();
    if (LabelBMFont* amount = LabelBMFont::create(amountText, Tools::fontNameForName("LobbyFontBig"))) {
        amount->setTag(kAmountLabelTag);
        // Fits the text to 89 percent of the box, since its length varies from "0 COINS" to long
        // amounts. A box 400 wide leaves 356 for the label.
        amount->setScale(Tools::getLabelScaleByContainerMaxWidth(0.89f * box.width, amount, false));
        amount->setPosition(Vec2(0.5f * box.width, 0.45f * box.height));
        winBox->addChild(amount, 13);
    }
    MenuItem* button = buttonOf(image(buttonName + "_static"), image(buttonName + "_pressed"), buttonName, this,
                                menu_selector(ScratchOffManager::awardCardWinCollectOrScratch));
    button->setPosition(Vec2(0.5f * size.width, 0.18f * size.height));
    if (Menu* menu = addMenu(panel, 17, kCollectMenuTag, ModalLayer::kTouchPriority)) menu->addChild(button);
    // The card slides up to 0.7 of the window's height to make room for the panel, which is
    // centred at 0.35.
    if (awardCardLayer) {
        awardCardLayer->runAction(
            EaseInOut::create(MoveTo::create(1.f, Vec2(0.5f * winSize.width, 0.7f * winSize.height)), 2.f));
    }

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(rewardType), "rewardType");
    parameters->setObject(oneDecimal(isAwardPrizeGems || isFreeCard ? 0.0 : wonPrize), "coinsWon");
    parameters->setObject(oneDecimal(isAwardPrizeGems ? wonPrize : 0.0), "gemsWon");
    parameters->setObject(String::create(promoData->promoId), "promoId");
    parameters->setObject(String::create(promoData->placement), "placement");
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_AWARD_CARD_COMPLETED_SCRATCHING", "parameters", parameters);
}

// The panel is not kept in a member, so it is reached as the win box's parent. That works only
// while winBox still points to the award's box.
void ScratchOffManager::disableAwardYouWonScreenButton() {
    Node* panel = winBox ? winBox->getParent() : nullptr;
    if (auto* menu = panel ? dynamic_cast<Menu*>(panel->getChildByTag(kCollectMenuTag)) : nullptr)
        menu->setEnabled(false);
}

void ScratchOffManager::awardCardWinCollectOrScratch(Ref*) {
    if (endingScreen || !isAwardYouWonScreenShown || !baseLayer) return;
    // A free card has nothing to fly, so it opens at once without the delay. endingScreen is not
    // set on this path; a second press is stopped because removeAwardYouWonScreen clears the shown
    // flag.
    if (isFreeCard) {
        // isFreeCard stays set: the free card's report names it, and it counts towards the next five.
        removeAwardYouWonScreen();
        displayBoughtScratchCard();
        return;
    }
    endingScreen = true;
    disableAwardYouWonScreenButton();
    collectWonPrize(!isAwardPrizeGems);
    // The callback runs as an action of the base layer, and its first call replaces that very
    // layer. removeAwardYouWonScreen keeps the old layer alive long enough for this to return.
    baseLayer->runAction(Sequence::create(DelayTime::create(kCollectDelay), CallFunc::create([this] {
                                              removeAwardYouWonScreen();
                                              displayScratchAgainScreen();
                                          })));
}

// Swaps the whole base layer for a new one instead of clearing it, so the screens that follow
// start on a layer with none of the award's children or running actions. The award card is taken
// down first, even when no result was shown yet.
void ScratchOffManager::removeAwardYouWonScreen() {
    if (isAwardCardScreenShown) {
        if (awardCardLayer) awardCardLayer->removeFromParentAndCleanup(true);
        awardCardLayer = nullptr;
        isAwardCardScreenShown = false;
    }
    if (!isAwardYouWonScreenShown) return;
    isAwardYouWonScreenShown = false;
    // Taken before the old layer is detached, since afterwards it has no parent to ask. The new
    // layer is also created up front, so a failure ends the flow properly rather than leaving it
    // without a base layer.
    Node* parent = baseLayer ? baseLayer->getParent() : nullptr;
    ModalLayer* fresh = ModalLayer::create();
    if (!parent || !fresh) {
        SmartLogger::log("ScratchOffManager::removeAwardYouWonScreen - no parent or no new base layer, the flow ends");
        removeBaseLayer();
        return;
    }
    // The old base layer may be running the step that got here: it lives on until the frame's pool drains.
    baseLayer->retain();
    // Balances the retain above: the extra reference is dropped when the pool drains, so the layer
    // is not leaked.
    baseLayer->autorelease();
    baseLayer->stopAllActions();
    baseLayer->removeFromParentAndCleanup(true);
    // These members pointed to nodes on the layer just removed. They are emptied so that later
    // code, such as collectWonPrize checking winBox, does not work with nodes that are gone.
    dimLayer = nullptr;
    preScratchCardMenu = nullptr;
    winBox = nullptr;
    scratchOffCardLayer = nullptr;
    // The new layer takes over the old one's tag and becomes baseLayer only once it is attached,
    // so the screens opened next build on a layer that is already in the scene tree.
    fresh->setTag(kBaseLayerTag);
    parent->addChild(fresh, kAwardBaseLayerZOrder);
    baseLayer = fresh;
    parentNode = parent;
}
