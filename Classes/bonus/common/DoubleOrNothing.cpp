/*
 * Stakes a win on the colour of the next card: a right guess doubles it, a wrong one takes it all,
 * and the gamble runs until the player leaves, misses or has no draws left. A choice draws the
 * card and settles the amount at once; the flip, the counting label and the row's shift then only
 * replay that result, each starting the next through action callbacks. The buttons come back when
 * the chain ends. Two amounts run side by side, the settled one and the shown one, which catches
 * up during the count. Every way out meets in onClose, which hands the result on once.
 */
#include "bonus/common/DoubleOrNothing.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/GambleHost.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// The last four cards drawn, oldest at 0 and newest at 3. Being global, the row outlives the
// popup, so the next gamble opens with the cards of the one before.
CARD g_CardSeries[4];
// Set once loadHistoryCards has filled the row. Until then the entries are no real cards, so
// pictures() must not turn them into picture names.
bool g_CardSeriesInitialized = false;

namespace {

constexpr const char* kFlipSound = "Sound/DoubleOrNothing/flip-card-sound.mp3";
constexpr const char* kGuessedSound = "Sound/DoubleOrNothing/guessed-card-color-sound.mp3";
constexpr const char* kCoinCollectSound = "Sound/StageSelect/coin_collect.mp3";
constexpr const char* kBuyCoinsSound = "Sound/AllSound/buycoins.mp3";

// Suit and value alone identify a card of the deck tables, since each suit there has one colour. A
// row entry with value 0 equals no table card, as their values run from 1 to 13.
bool sameCard(const CARD& a, const CARD& b) {
    return a.suit == b.suit && a.color == b.color && a.value == b.value;
}

// The label's unscaled width fitted into the width, never above 1; untouched without a label.
void fitLabel(LabelBMFont* label, float maxWidth) {
    if (label) label->setScale(Tools::getLabelScaleByContainerMaxWidth(maxWidth, label, false));
}

std::string money(double value) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
}

// Without a sound helper the effect is skipped and the gamble goes on silently.
void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

}  // namespace

// Lists what initLoad and initCards make sprites and labels of, so a picture added there belongs
// here too. It is static and runs without a popup, which is why it builds the folder and deck
// names itself; they have to match those set in initWithResponder.
std::vector<std::string> DoubleOrNothing::pictures() {
    std::vector<std::string> pictures;
    const std::string folder = "Others/DoubleOrNothing/";
    for (const char* name :
         {"doubleOrNothingBg", "winFrame", "guess-color-text", "x-1", "x-2", "x-0", "guess-red-1", "guess-red-2",
          "guess-red-0", "guess-black-1", "guess-black-2", "guess-black-0", "take-win-1", "take-win-2", "take-win-0"}) {
        pictures.push_back(Tools::imageNameForName(folder + name));
    }
    for (const char* font :
         {"doubleOrNothing-win-font", "doubleOrNothing-youCould-font", "doubleOrNothing-drawsRemaining-font"}) {
        BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameForName(font));
    }
    const std::string deck = std::string("Others/DoubleOrNothing/cardsDeck") + (Tools::isHighRes() ? "-hd/" : "/");
    pictures.push_back(Tools::imageNameForName(deck + "closedCard"));
    // The row of the last cards drawn; the first gamble draws it as it opens, from the whole deck.
    auto card = [&deck](int number) { return Tools::imageNameForName(deck + std::to_string(number) + "-card"); };
    // With a row from an earlier gamble four faces are enough. Before the first one the row is not
    // drawn yet and could hold any card, so all 52 are listed.
    if (g_CardSeriesInitialized) {
        for (const CARD& drawn : g_CardSeries) pictures.push_back(card(cardImageNumber(drawn)));
    } else {
        for (int number = 1; number <= 52; ++number) pictures.push_back(card(number));
    }
    return pictures;
}

// Gives an autoreleased layer, so a caller that wants to keep it must add it to a parent or retain
// it. A failed allocation or init gives null, and deleting a null layer is harmless.
DoubleOrNothing* DoubleOrNothing::createWithResponder(Ref* target, SEL_CallFuncO selector, SymbolRatesService* rates) {
    auto* layer = new (std::nothrow) DoubleOrNothing();
    if (layer && layer->initWithResponder(target, selector, rates)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

DoubleOrNothing* DoubleOrNothing::create() {
    return createWithResponder(nullptr, nullptr, nullptr);
}

bool DoubleOrNothing::init() {
    return initWithResponder(nullptr, nullptr, nullptr);
}

// The order matters: the deck folder and the card tables must be set before the faces are named
// for decoding and before initCards draws the opening row, and the draw count before initLoad
// writes it into its label.
bool DoubleOrNothing::initWithResponder(Ref* target, SEL_CallFuncO selector, SymbolRatesService* rates) {
    if (!ModalLayer::init()) return false;
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
    m_sAssetFolder = "Others/DoubleOrNothing/";
    m_sCardsDeckFolder = std::string("Others/DoubleOrNothing/cardsDeck") + (Tools::isHighRes() ? "-hd/" : "/");
    m_nDrawsRemaining = kMaxDraws;
    m_nCorrectGuesses = 0;
    m_bLastGuessCorrect = true;
    m_bShowingFace = false;
    m_bPlayed = false;
    m_bChoiceEnabled = true;
    // Rates given by the caller win over those of the running stage. With neither, the default
    // chance applies, so the popup also opens outside a stage.
    if (!rates) {
        if (BaseStage* stage = BaseStage::Instance()) rates = stage->getSymbolRatesService();
    }
    m_nGuessChance = rates ? rates->returnCardDrawProbability() : kDefaultGuessChance;
    initCardArrays();
    // Any card of the deck may be drawn at a guess, and a right one throws the currency at the win: all are
    // decoded as the gamble opens.
    std::vector<std::string> later = {currencyIcon()};
    for (const CARD* cards : {m_RedCards, m_BlackCards}) {
        for (int i = 0; i < 26; ++i) later.push_back(Tools::imageNameForName(getCardImageName(cards[i])));
    }
    m_picturesAhead.decode(later);
    initLoad();
    initCards();
    return true;
}

// The coin or the black diamond, by the currency the current theme bets in. The same name is used
// for the decoding ahead and for the flying sprites, so the picture thrown is the one decoded.
std::string DoubleOrNothing::currencyIcon() {
    const bool blackDiamonds = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS;
    return blackDiamonds ? Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_blackDiamond")
                         : Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
}

DoubleOrNothing::~DoubleOrNothing() {
    removeSceneCache();
    m_vRowCards.clear();
}

// Fills both tables with two suits of 13 cards each: suits 1 and 0 are red, 2 and 3 black. Index 0
// is value 1 of the first suit and index 13 value 1 of the second, so a uniform index from 0 to 25
// picks a card of that colour evenly.
void DoubleOrNothing::initCardArrays() {
    for (int i = 0; i < 13; ++i) {
        m_RedCards[i] = CARD{1, CARD_COLOR_RED, i + 1};
        m_RedCards[13 + i] = CARD{0, CARD_COLOR_RED, i + 1};
        m_BlackCards[i] = CARD{2, CARD_COLOR_BLACK, i + 1};
        m_BlackCards[13 + i] = CARD{3, CARD_COLOR_BLACK, i + 1};
    }
}

void DoubleOrNothing::initLoad() {
    const Size window = Director::getInstance()->getWinSize();
    const float W = window.width;
    const float H = window.height;
    const Vec2 B = Tools::getPositionForBackgrounds();
    auto image = [this](const char* name) { return Tools::imageNameForName(m_sAssetFolder + name); };
    // Labels start empty and get their text from the update methods. Without the high-resolution
    // assets they are drawn at half scale; fitLabel later replaces that scale on the labels it is
    // applied to.
    auto labelFont = [](const char* name) {
        LabelBMFont* label = LabelBMFont::create("", Tools::fontNameForName(name));
        if (label && !Tools::isHighRes()) label->setScale(0.5f);
        return label;
    };

    m_pBackground = Sprite::create(image("doubleOrNothingBg"));
    if (m_pBackground) {
        m_pBackground->setPosition(B);
        addChild(m_pBackground, 0);
    }
    m_pWinFrame = Sprite::create(image("winFrame"));
    if (m_pWinFrame) {
        const Size frame = m_pWinFrame->getContentSize();
        m_pWinFrame->setPosition(Vec2(frame.width / 1.5f, H - frame.height / 2.f));
        addChild(m_pWinFrame, 4);
    }
    // The win label and the take-win button hang from the frame. If its picture is missing, a
    // fixed place near the upper left stands in, with height 0, so both still land on the screen.
    const Vec2 framePos = m_pWinFrame ? m_pWinFrame->getPosition() : Vec2(W * 0.2f, H * 0.9f);
    const float frameHeight = m_pWinFrame ? m_pWinFrame->getContentSize().height : 0.f;
    m_pWinLabel = labelFont("doubleOrNothing-win-font");
    if (m_pWinLabel) {
        m_pWinLabel->setPosition(Vec2(framePos.x, framePos.y - frameHeight / 7.f));
        addChild(m_pWinLabel, 4);
    }
    m_pGuessColorText = Sprite::create(image("guess-color-text"));
    if (m_pGuessColorText) {
        m_pGuessColorText->setPosition(Vec2(B.x, H / 2.6f));
        addChild(m_pGuessColorText, 0);
    }
    m_pCouldLabel = labelFont("doubleOrNothing-youCould-font");
    if (m_pCouldLabel) {
        m_pCouldLabel->setPosition(Vec2(B.x, H / 20.f));
        addChild(m_pCouldLabel, 4);
    }

    auto item = [&](const char* base, SEL_MenuHandler selector, int tag) {
        MenuItemImage* made = MenuItemImage::create(image((std::string(base) + "-1").c_str()),
                                                    image((std::string(base) + "-2").c_str()), this, selector);
        if (made) {
            made->setAnchorPoint(Vec2(0.5f, 0.5f));
            made->setTag(tag);
        }
        return made;
    };
    m_pCloseItem = item("x", menu_selector(DoubleOrNothing::onClose), kCloseButtonTag);
    m_pRedItem = item("guess-red", menu_selector(DoubleOrNothing::onRed), kRedButtonTag);
    m_pBlackItem = item("guess-black", menu_selector(DoubleOrNothing::onBlack), kBlackButtonTag);
    m_pTakeWinItem = item("take-win", menu_selector(DoubleOrNothing::onTakeWin), kTakeWinButtonTag);
    if (m_pCloseItem)
        m_pCloseItem->setPosition(Tools::getCloseButtonPositionInScreen(m_pCloseItem->getContentSize(), 1.5f, 1.5f));
    if (m_pBlackItem) m_pBlackItem->setPosition(Vec2(B.x + m_pBlackItem->getContentSize().width / 1.7f, H / 5.4f));
    if (m_pRedItem) m_pRedItem->setPosition(Vec2(B.x - m_pRedItem->getContentSize().width / 1.7f, H / 5.4f));
    if (m_pTakeWinItem) {
        const float frameHalf = frameHeight / 2.f;
        m_pTakeWinItem->setPosition(
            Vec2(framePos.x, framePos.y - frameHalf - m_pTakeWinItem->getContentSize().height / 2.2f));
    }
    // Makes the greyed picture that setBtnEnabled shows in place of a button. It copies the
    // button's position, so the buttons must be placed before this runs; without a button it keeps
    // its default position.
    auto disabled = [&](const char* name, MenuItem* of) {
        Sprite* sprite = Sprite::create(image(name));
        if (!sprite) return sprite;
        if (of) sprite->setPosition(of->getPosition());
        sprite->setVisible(false);
        addChild(sprite);
        return sprite;
    };
    m_pCloseDisabled = disabled("x-0", m_pCloseItem);
    m_pRedDisabled = disabled("guess-red-0", m_pRedItem);
    m_pBlackDisabled = disabled("guess-black-0", m_pBlackItem);
    m_pTakeWinDisabled = disabled("take-win-0", m_pTakeWinItem);

    Menu* menu = Menu::create();
    if (menu) {
        for (MenuItem* each : {m_pCloseItem, m_pBlackItem, m_pRedItem, m_pTakeWinItem}) {
            if (each) menu->addChild(each);
        }
        // With the menu at the origin, an item's position in the menu is also its position in the
        // layer. The greyed pictures, which are children of the layer, rely on that to cover their
        // buttons exactly.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 0);
    }
    m_pDrawsLabel = labelFont("doubleOrNothing-drawsRemaining-font");
    if (m_pDrawsLabel) addChild(m_pDrawsLabel, 3);
    updateAttemptsRemaining();
}

// Lays the row from right to left, oldest card first, with the closed card one slot further left.
// In card spacings from the centre the four cards sit at +2, +1, 0 and -1 and the closed one at
// -2.
void DoubleOrNothing::initCards() {
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 B = Tools::getPositionForBackgrounds();
    const float rowY = window.height / 1.85f;
    loadHistoryCards();
    // Never shown: it lends its frame, the card's back, to the flip card after each reveal, and
    // its width sets the spacing of the slots.
    m_pClosedCardTemplate = Sprite::create(Tools::imageNameForName(m_sCardsDeckFolder + "closedCard"));
    if (m_pClosedCardTemplate) {
        m_pClosedCardTemplate->setVisible(false);
        addChild(m_pClosedCardTemplate);
    }
    m_fCardSpacing = (m_pClosedCardTemplate ? m_pClosedCardTemplate->getContentSize().width : 0.f) * 1.1f;
    m_fFirstSlotX = B.x + 2.f * m_fCardSpacing;
    for (int i = 0; i < 4; ++i) {
        Sprite* card = Sprite::create(Tools::imageNameForName(getCardImageName(g_CardSeries[i])));
        // An empty sprite takes the place of a missing picture, so the row keeps four entries and
        // stays in step with g_CardSeries.
        if (!card) card = Sprite::create();
        card->setPosition(Vec2(m_fFirstSlotX - static_cast<float>(i) * m_fCardSpacing, rowY));
        addChild(card, 0);
        m_vRowCards.push_back(card);
    }
    m_pFlipCard = Sprite::create(Tools::imageNameForName(m_sCardsDeckFolder + "closedCard"));
    if (!m_pFlipCard) m_pFlipCard = Sprite::create();
    m_pFlipCard->setPosition(Vec2(m_fFirstSlotX - 4.f * m_fCardSpacing, rowY));
    addChild(m_pFlipCard, 4);
}

// Fills the row once per run of the program, each colour at even odds. Needs initCardArrays to
// have run.
void DoubleOrNothing::loadHistoryCards() {
    if (g_CardSeriesInitialized) return;
    // Value 0 matches no card of the deck, so places not filled yet exclude nothing. As each draw
    // is stored before the next begins, the four cards come out different.
    for (CARD& card : g_CardSeries) card = CARD{1, CARD_COLOR_RED, 0};
    for (CARD& card : g_CardSeries) card = drawCardWithGuess(CARD_COLOR_RED, 50);
    g_CardSeriesInitialized = true;
}

// Decides first whether the guess comes true, then picks a card of the colour that follows. With
// percent 50 the rolls 0 to 49 make it right and 50 to 99 wrong; 0 never does and 100 always does.
// The card is drawn evenly from those of that colour that are not in the row, so at least 22
// remain and the modulo is never 0.
CARD DoubleOrNothing::drawCardWithGuess(CARD_COLOR guess, int percent) {
    const int r = static_cast<int>(RandomSource::nextModulo(100));
    const bool guessed = r < percent;
    const CARD_COLOR colour = guessed ? guess : (guess == CARD_COLOR_RED ? CARD_COLOR_BLACK : CARD_COLOR_RED);
    const CARD* table = colour == CARD_COLOR_RED ? m_RedCards : m_BlackCards;
    int candidates[26];
    int count = 0;
    for (int i = 0; i < 26; ++i) {
        if (!seriesContainsCard(table[i])) candidates[count++] = i;
    }
    // At most four of the 26 are in the row.
    const CARD card = table[candidates[RandomSource::nextModulo(static_cast<uint32_t>(count))]];
    SmartLogger::log("DoubleOrNothing::drawCardWithGuess - Card Value: %i", card.value + 13);
    return card;
}

bool DoubleOrNothing::seriesContainsCard(const CARD& card) {
    for (const CARD& entry : g_CardSeries) {
        if (sameCard(entry, card)) return true;
    }
    return false;
}

std::string DoubleOrNothing::getCardImageName(const CARD& card) const {
    return m_sCardsDeckFolder + std::to_string(cardImageNumber(card)) + "-card";
}

// Maps a card to its picture number from 1 to 52: suit 1 takes 1 to 13, suit 2 takes 14 to 26,
// suit 0 takes 27 to 39 and suit 3 takes 40 to 52. For example, value 5 of suit 3 is 5 + 39 = 44.
// The numbering must agree with the picture files, or the face shown would not be the card that
// decided the guess.
int DoubleOrNothing::cardImageNumber(const CARD& card) {
    int offset = 0;
    switch (card.suit) {
        case 0:
            offset = 26;
            break;
        case 2:
            offset = 13;
            break;
        case 3:
            offset = 39;
            break;
        default:
            offset = 0;
            break;
    }
    return card.value + offset;
}

// Starts all three amounts equal. m_dInitialWin then stays as the base for the net result,
// m_dSettledWin changes at the moment of a guess, and m_dCurrentWin is what the label shows and
// follows later. To be called before the first guess, as both labels and the doubling start from
// here.
void DoubleOrNothing::setInitialWin(double win) {
    m_dCurrentWin = win;
    m_dInitialWin = win;
    m_dSettledWin = win;
    updateWinLabel();
    updateYouCouldLabel();
}

void DoubleOrNothing::onRed(Ref*) {
    onChoiceMade(CARD_COLOR_RED);
}

void DoubleOrNothing::onBlack(Ref*) {
    onChoiceMade(CARD_COLOR_BLACK);
}

void DoubleOrNothing::onTakeWin(Ref*) {
    onClose(nullptr);
}

// Swaps each button for its greyed picture or back, and opens or closes the choice with them.
// Since close and take-win are hidden too, the player can't leave through them while a card is
// being revealed and the shown win still differs from the settled one.
void DoubleOrNothing::setBtnEnabled(bool enabled) {
    for (MenuItem* item : {m_pCloseItem, m_pRedItem, m_pBlackItem, m_pTakeWinItem}) {
        if (item) item->setVisible(enabled);
    }
    for (Sprite* sprite : {m_pCloseDisabled, m_pRedDisabled, m_pBlackDisabled, m_pTakeWinDisabled}) {
        if (sprite) sprite->setVisible(!enabled);
    }
    m_bChoiceEnabled = enabled;
}

// Opens the next round. The shown win has reached its target by now, so the offer names the new
// stake: after 200 became 400 it reads 400 to 800.
void DoubleOrNothing::doubleAgain() {
    updateYouCouldLabel();
    setBtnEnabled(true);
}

// Runs one guess. The draw comes before the row is shifted, so all four cards on screen are
// excluded, even the oldest, which is about to leave.
void DoubleOrNothing::onChoiceMade(CARD_COLOR guess) {
    if (!m_bChoiceEnabled || m_bResultHandedOn) return;
    m_bPlayed = true;
    // Cleared before anything else happens, so a second choice can't settle another guess on top
    // of this one.
    m_bChoiceEnabled = false;
    const CARD card = drawCardWithGuess(guess, m_nGuessChance);
    m_bLastGuessCorrect = card.color == guess;
    if (m_bLastGuessCorrect) ++m_nCorrectGuesses;
    // The card decides the guess: it is settled now, not when the reveal has shown it, so that a stop during
    // the reveal neither loses a right guess nor keeps a lost stake.
    m_dSettledWin = m_bLastGuessCorrect ? m_dSettledWin * 2.0 : 0.0;
    // The responder target is asked first and the parent only when there is no target. A null or
    // unrelated object makes the cast give null, and then the settled amount stays in this layer
    // until handOn.
    auto* host = dynamic_cast<GambleHost*>(m_pResponderTarget ? m_pResponderTarget : getParent());
    if (host) {
        host->settleGambleGuess(m_dSettledWin);
    } else {
        SmartLogger::log("DoubleOrNothing::onChoiceMade - no host settles the guess");
    }
    // The oldest card drops out at index 0 and the new one enters at 3. The sprites follow the
    // same order but hold five until endCardsAnimation removes the oldest.
    for (int i = 0; i < 3; ++i) g_CardSeries[i] = g_CardSeries[i + 1];
    g_CardSeries[3] = card;
    Sprite* sprite = Sprite::create(Tools::imageNameForName(getCardImageName(card)));
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(m_pFlipCard->getPosition());
    addChild(sprite, 0);
    m_vRowCards.push_back(sprite);
    startRevealingCardsAnimation();
}

// Turns the closed card over and, once that is done, starts the payout. The first turn goes from 0
// to 65 degrees, the picture is swapped, and the second goes on from 245, which is 65 + 180, by
// 115 to 360, so the face ends upright to the viewer. The card is then hidden and, in turns of no
// duration, given its back again for the next round.
void DoubleOrNothing::startRevealingCardsAnimation() {
    // The choice stays refused (choiceEnabled clear) until the row has shifted and the buttons are back.
    setBtnEnabled(false);
    m_pBackSource = m_pClosedCardTemplate;
    m_pFaceSource = m_vRowCards.back();
    // The real face already lies in the closed card's slot; it stays hidden until the flip card,
    // which shows the same face, has gone.
    m_pFaceSource->setVisible(false);
    playEffect(kFlipSound);
    m_pFlipCard->runAction(Sequence::create(OrbitCamera::create(kFirstTurn, 1.f, 0.f, 0.f, 65.f, 0.f, 0.f),
                                            TZFuncHelper::create([this] { displayNewSide(); }),
                                            OrbitCamera::create(kSecondTurn, 1.f, 0.f, 245.f, 115.f, 0.f, 0.f),
                                            Hide::create(), OrbitCamera::create(0.f, 1.f, 0.f, 0.f, 90.f, 0.f, 0.f),
                                            TZFuncHelper::create([this] { displayNewSide(); }),
                                            OrbitCamera::create(0.f, 1.f, 0.f, 270.f, 90.f, 0.f, 0.f),
                                            TZFuncHelper::create([this] { decreaseAttemptsRemaining(); }),
                                            TZFuncHelper::create([this] { moveClosedCard(); }),
                                            TZFuncHelper::create([this] { startRisingWin(); }), nullptr));
}

// Toggles between back and face. The reveal calls it twice, so each round ends on the back, as the
// next one expects. A missing picture leaves the frame as it was.
void DoubleOrNothing::displayNewSide() {
    m_bShowingFace = !m_bShowingFace;
    Sprite* source = m_bShowingFace ? m_pFaceSource : m_pBackSource;
    if (source && source->displayFrame()) m_pFlipCard->setDisplayFrame(source->displayFrame());
}

// A wrong guess uses up all the draws left, not just one, so the label says that none remain.
void DoubleOrNothing::decreaseAttemptsRemaining() {
    m_nDrawsRemaining = m_bLastGuessCorrect ? m_nDrawsRemaining - 1 : 0;
    updateAttemptsRemaining();
}

// Puts the row's own face where the flip card was, then moves the hidden flip card one slot left,
// from -2 to -3 spacings. The shift of the row brings it back to -2.
void DoubleOrNothing::moveClosedCard() {
    if (m_pFaceSource) m_pFaceSource->setVisible(true);
    m_pFlipCard->setPositionX(m_pFlipCard->getPositionX() - m_fCardSpacing);
}

// Shows the outcome that onChoiceMade has already settled. A loss drops the label to 0 and closes;
// a right guess sends the currency flying and starts the count.
void DoubleOrNothing::startRisingWin() {
    if (!m_bLastGuessCorrect) {
        m_dCurrentWin = 0.0;
        updateWinLabel();
        closeLayerAfterDelay(kCloseDelay);
        return;
    }
    playEffect(kGuessedSound);
    shootCurrencyAtBalance(10, Vec2(m_pFlipCard->getPositionX() + m_fCardSpacing, m_pFlipCard->getPositionY()));
    m_dTargetWin = m_dCurrentWin * 2.0;
    updateWinLabel();
    // Steps are a share of the target, but the count starts at half of it, so about half of them
    // are used. For 200 to 400 the step is 400 / 10 = 40 and five ticks reach 400; for 2000 to
    // 4000 it is 4000 / 80 = 50 and takes 40 ticks.
    int steps = 80;
    if (m_dTargetWin < 10.0) {
        steps = 1;
    } else if (m_dTargetWin < 500.0) {
        steps = 10;
    } else if (m_dTargetWin < 1000.0) {
        steps = 20;
    } else if (m_dTargetWin < 2500.0) {
        steps = 40;
    }
    m_dRisingStep = m_dTargetWin / steps;
    runAction(Sequence::create(DelayTime::create(kCountDelay), TZFuncHelper::create([this] { startRisingWinDelay(); }),
                               nullptr));
}

void DoubleOrNothing::startRisingWinDelay() {
    schedule(schedule_selector(DoubleOrNothing::onRisingWinTimer), kCountTick);
}

void DoubleOrNothing::onRisingWinTimer(float) {
    m_dCurrentWin += m_dRisingStep;
    // The sum of the steps may fall a rounding error short of the target.
    if (m_dCurrentWin >= m_dTargetWin * (1.0 - 1e-12)) {
        // Sets the exact target, since a step can also overshoot: from 4 to 8 the single step is
        // 8, which would show 12.
        m_dCurrentWin = m_dTargetWin;
        // Stopped before the shift is queued, so no further tick can raise the win or start the
        // shift twice.
        unschedule(schedule_selector(DoubleOrNothing::onRisingWinTimer));
        runAction(Sequence::create(DelayTime::create(0.2f),
                                   TZFuncHelper::create([this] { startShiftCardsAnimation(); }), nullptr));
    }
    updateWinLabel();
}

// Moves all five cards one slot to the right while the oldest fades out and the closed card fades
// in at its usual slot. With no draws left there is no next round, so the row stays and the popup
// closes with the win kept.
void DoubleOrNothing::startShiftCardsAnimation() {
    if (m_nDrawsRemaining <= 0) {
        closeLayerAfterDelay(kCloseDelay);
        return;
    }
    const Vec2 step(m_fCardSpacing, 0.f);
    for (size_t i = 0; i < m_vRowCards.size(); ++i) {
        Sprite* card = m_vRowCards[i];
        if (i == 0) {
            card->runAction(
                Sequence::create(Spawn::create(MoveBy::create(kShiftTime, step), FadeOut::create(kShiftTime), nullptr),
                                 TZFuncHelper::create([this] { endCardsAnimation(); }), nullptr));
        } else {
            card->runAction(MoveBy::create(kShiftTime, step));
        }
    }
    // The reveal left the flip card hidden; it is made visible at opacity 0 so that it fades in
    // instead of popping up.
    m_pFlipCard->setOpacity(0);
    m_pFlipCard->setVisible(true);
    m_pFlipCard->runAction(Spawn::create(FadeIn::create(kShiftTime), MoveBy::create(kShiftTime, step), nullptr));
}

// Ends the shift, called by the oldest card's own action. Dropping that card from the list makes
// the next one the front, so the row matches g_CardSeries again, four entries each.
void DoubleOrNothing::endCardsAnimation() {
    if (!m_vRowCards.empty()) {
        Sprite* oldest = m_vRowCards.front();
        m_vRowCards.erase(m_vRowCards.begin());
        oldest->stopAllActions();
        ResourceManager::sharedResourceManager()->removeSprite(oldest);
    }
    if (m_bLastGuessCorrect && m_nDrawsRemaining > 0) {
        doubleAgain();
    } else {
        closeLayerAfterDelay(kCloseDelay);
    }
}

// Waits, fades the whole layer out and only then hands the result on, because the receiver takes
// the popup away. After a wrong guess the shown win is set to 0, as onClose reports that amount.
void DoubleOrNothing::closeLayerAfterDelay(float seconds) {
    if (!m_bLastGuessCorrect) m_dCurrentWin = 0.0;
    runAction(Sequence::create(
        DelayTime::create(seconds), TZFuncHelper::create([this] { Tools::fadeRecursively(this, kFadeTime, 0.f); }),
        DelayTime::create(kFadeTime), TZFuncHelper::create([this] { onClose(nullptr); }), nullptr));
}

// Sends the sprites off 0.1 s apart, each with a flight of 1/k s for a k from 1 to 5, so between 1
// s and 0.2 s; a later one may land first. With 10 of them the last leaves at 0.9 s. Each removes
// itself on landing. They are decoration: the amounts don't depend on them.
void DoubleOrNothing::shootCurrencyAtBalance(int count, const Vec2& from) {
    const std::string icon = currencyIcon();
    const Vec2 to = m_pWinLabel ? m_pWinLabel->getPosition() : from;
    for (int i = 0; i < count; ++i) {
        const int k = static_cast<int>(RandomSource::nextModulo(5)) + 1;
        Sprite* sprite = Sprite::create(icon);
        if (!sprite) continue;
        sprite->setVisible(false);
        sprite->setPosition(from);
        addChild(sprite, 9);
        const BezierConfig path = Tools::buildBezierWithEndPoint(to, Vec2(to.x + 60.f, to.y), Vec2(to.x + 20.f, to.y));
        sprite->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
                                           BezierTo::create(1.f / static_cast<float>(k), path),
                                           TZFuncHelper::create([sprite] {
                                               ResourceManager::sharedResourceManager()->removeSprite(sprite);
                                               playEffect(kCoinCollectSound);
                                           }),
                                           nullptr));
    }
}

// Shows m_dCurrentWin, not the settled amount, so the label doesn't give the result away during
// the reveal. The width is fitted again at each change, since the number grows with the count.
void DoubleOrNothing::updateWinLabel() {
    if (!m_pWinLabel) return;
    m_pWinLabel->setString(money(m_dCurrentWin));
    if (m_pWinFrame) fitLabel(m_pWinLabel, 0.8f * m_pWinFrame->getContentSize().width);
    if (Texture2D* texture = m_pWinLabel->getTexture()) texture->setAliasTexParameters();
}

void DoubleOrNothing::updateYouCouldLabel() {
    if (!m_pCouldLabel) return;
    m_pCouldLabel->setString(String::createWithFormat("YOU COULD DOUBLE %s TO %s!", money(m_dCurrentWin).c_str(),
                                                      money(m_dCurrentWin * 2.0).c_str())
                                 ->getString());
    fitLabel(m_pCouldLabel, 0.95f * Director::getInstance()->getWinSize().width);
}

void DoubleOrNothing::updateAttemptsRemaining() {
    if (!m_pDrawsLabel) return;
    if (m_nDrawsRemaining < 1) {
        m_pDrawsLabel->setString("NO DRAWS REMAIN");
    } else {
        m_pDrawsLabel->setString(String::createWithFormat("%d DRAWS REMAINING", m_nDrawsRemaining)->getString());
    }
    const Vec2 B = Tools::getPositionForBackgrounds();
    m_pDrawsLabel->setPosition(Vec2(B.x, Director::getInstance()->getWinSize().height / 3.6f));
}

void DoubleOrNothing::onClose(Ref*) {
    // The close button, take-win and the end of the gamble may all come: the result goes on once.
    if (m_bResultHandedOn) {
        SmartLogger::log("DoubleOrNothing::onClose - the result was handed on already");
        return;
    }
    Dictionary* parameters = Dictionary::create();
    // The net result, negative after a loss: a stake of 200 gives 200 when doubled once and -200
    // when lost.
    parameters->setObject(String::createWithFormat("%.0f", m_dCurrentWin - m_dInitialWin), "coins_win_amount");
    PromotionsHook::get().getPromoByPlacement("double_or_nothing_ended", parameters);
    if (m_dCurrentWin > m_dInitialWin) playEffect(kBuyCoinsSound);
    // Leaving without a guess hands the win back unchanged and sends no analytics report.
    if (!m_bPlayed) {
        handOn(false);
        return;
    }
    SmartLogger::log("user played Double or Nothing and won %d coins", static_cast<int>(m_dCurrentWin));
    auto* oddsFrom = dynamic_cast<BaseStage*>(m_pResponderTarget);
    if (!m_pResponderTarget) oddsFrom = dynamic_cast<BaseStage*>(getParent());
    Dictionary* report = Dictionary::create();
    report->setObject(Integer::create(m_nCorrectGuesses), "correct_guesses");
    report->setObject(String::createWithFormat("%.0f", m_dCurrentWin), "win_amount");
    AnalyticX::reportQXEvent("DOUBLE_OR_NOTHING", oddsFrom ? oddsFrom->getCurrentOddsID() : std::string(), "parameters",
                             report);
    handOn(true);
}

// Passes on the settled win and whether a guess was made, to the responder if it has both target
// and selector, otherwise to a stage that is the parent. The responder gets an array with the
// amount first and the flag second.
void DoubleOrNothing::handOn(bool played) {
    // Set before the call, so that an onClose reached from inside the receiver returns at once
    // instead of paying out again.
    m_bResultHandedOn = true;
    m_bChoiceEnabled = false;
    // Whoever takes the result removes the popup: keep it alive until the call returns.
    retain();
    if (m_pResponderTarget && m_pfnResponderSelector) {
        Array* result = Array::create();
        result->addObject(Double::create(m_dSettledWin));
        result->addObject(Bool::create(played));
        result->retain();
        (m_pResponderTarget->*m_pfnResponderSelector)(result);
    } else if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeDoubleOrNothingLayerWithWin(m_dSettledWin, played);
    } else {
        SmartLogger::log("DoubleOrNothing::handOn - no responder and no stage to hand %.0f to", m_dSettledWin);
    }
    release();
}

// Called by the destructor, which clears the row list afterwards. The pointers are nulled here so
// that nothing later reaches a removed node through them.
void DoubleOrNothing::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (Sprite* sprite : {m_pBackground, m_pWinFrame, m_pGuessColorText, m_pCloseDisabled, m_pRedDisabled,
                           m_pBlackDisabled, m_pTakeWinDisabled, m_pFlipCard}) {
        resources->removeSprite(sprite);
    }
    for (MenuItem* item : {m_pCloseItem, m_pRedItem, m_pBlackItem, m_pTakeWinItem}) resources->removeMenuItem(item);
    for (LabelBMFont* label : {m_pWinLabel, m_pCouldLabel, m_pDrawsLabel}) resources->removeLabel(label);
    for (size_t i = 0; i < m_vRowCards.size() && i < 4; ++i) resources->removeSprite(m_vRowCards[i]);
    m_pBackground = m_pWinFrame = m_pGuessColorText = nullptr;
    m_pCloseDisabled = m_pRedDisabled = m_pBlackDisabled = m_pTakeWinDisabled = m_pFlipCard = nullptr;
    m_pCloseItem = m_pRedItem = m_pBlackItem = m_pTakeWinItem = nullptr;
    m_pWinLabel = m_pCouldLabel = m_pDrawsLabel = nullptr;
}
