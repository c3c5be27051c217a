/*
 * Runs the card game as a chain of timed engine actions: opening builds the deck and lays out
 * three cards, a pick reveals them and brings in a card to guess, and each button press resolves
 * one guess before the next is accepted. m_pCurrentCard on the left and m_pQuestionedCard on the
 * right carry the state from step to step, while a dealt card moves from the available list to the
 * drawn one and, on leaving the table, to the discarded one. m_nInitialCardChosen, m_nTurn and
 * m_bGuessResolving decide which input counts. The last guess leads to endGame, which reports the
 * records and closes the bonus with the score.
 */
#include "bonus/common/HiLoGame.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/DeckCard.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/RGBAProtocol.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = HiLoGame::kFeature;
// Ticks in one win count-up. startWinCoinCountToValue divides by a literal 100 to get its step, so
// the two numbers have to change together.
constexpr int kCountUpTicks = 100;

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

// A node without the RGBA protocol has no opacity to set, but its children are still visited, so a
// plain parent does not stop the walk.
void setOpacityInTree(Node* node, GLubyte opacity) {
    if (!node) return;
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) rgba->setOpacity(opacity);
    for (Node* child : node->getChildren()) setOpacityInTree(child, opacity);
}

// A button of three pictures; a bare press area, logged, when the package lacks them.
MenuItem* threeStateButton(const std::string& stem, Ref* target, SEL_MenuHandler selector) {
    auto name = [&stem](const char* state) { return Tools::imageNameByFeatureTag(stem + state, kFeature); };
    FileUtils* files = FileUtils::getInstance();
    MenuItem* item = nullptr;
    // The static picture alone decides; without it, or when the image item can't be made, the code
    // falls through to the bare item.
    if (files->isFileExist(name("_static")))
        item = MenuItemImage::create(name("_static"), name("_pressed"), name("_disabled"), target, selector);
    if (item) return item;
    SmartLogger::log("HiLoGame::loadWillNextCardBeHigherOrLowerScreen - the pictures of %s are missing", stem.c_str());
    item = MenuItem::create(target, selector);
    // The fixed size gives the bare item an area to press, and its height is what the guess screen
    // spaces the two buttons by.
    if (item) item->setContentSize(Size(150.f, 64.f));
    return item;
}

}  // namespace

HiLoGame* HiLoGame::create() {
    return createWith(new (std::nothrow) HiLoGame());
}

Scene* HiLoGame::scene() {
    Scene* scene = Scene::create();
    if (scene) {
        if (HiLoGame* game = HiLoGame::create()) scene->addChild(game);
    }
    return scene;
}

// Gives back the retain createCardDeck took on each card and the one on the guess records. The
// other card lists took none, so releasing through them as well would free cards twice.
HiLoGame::~HiLoGame() {
    for (DeckCard* card : m_allCards) card->release();
    m_allCards.clear();
    if (m_pGuessResults) m_pGuessResults->release();
    m_pGuessResults = nullptr;
}

// The order of the steps matters: loadBackground sets m_sizeWin and m_pContainer, which the pick
// screen needs to place and attach its nodes, and the deck has to be filled before that screen
// draws three cards from it.
bool HiLoGame::init() {
    if (!Bonus::init()) return false;
    // Its own play, not the shared tap-to-collect.
    m_bSharedPlay = false;
    m_nWin = 0;
    m_picturesAhead.decode(laterPictures());
    loadBackground();
    createCardDeck();
    loadPickACardScreen();
    return true;
}

// Gathers 6 single pictures, 6 button states and 5 turn numbers, then the pages of the win font.
// The button suffixes are the ones threeStateButton asks for.
std::vector<std::string> HiLoGame::laterPictures() {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) { names.push_back(Tools::imageNameByFeatureTag(name, kFeature)); };
    for (const char* name :
         {"hilogame_title", "hilogame_title_will_next_ccard_be_higher_or_lower", "holigame_box_win",
          "hilogame_turn_indication_selected", "hilogame_turn_indication_static", "hilogame_particle_glow"})
        add(name);
    for (const char* stem : {"hilogame_btn_high", "hilogame_btn_low"}) {
        for (const char* state : {"_static", "_pressed", "_disabled"}) add(std::string(stem) + state);
    }
    for (int i = 1; i <= kTurns; ++i) add("hilogame_turn_indication_number_" + std::to_string(i));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameByFeatureWithFeatureWithNoCache("font_win", kFeature));
    return names;
}

// The 52 faces and the cover are named under DeckCard's feature, the other two pictures under this
// game's, 55 names in all. The suit and rank ranges match those of createCardDeck.
std::vector<std::string> HiLoGame::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"hilogame_bg", "hilogame_title_select_a_card"})
        names.push_back(Tools::imageNameByFeatureTag(name, kFeature));
    names.push_back(Tools::imageNameByFeatureTag("card_cover", DeckCard::kFeature));
    for (int suit = 0; suit <= 3; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            const std::string face =
                "card_" + DeckCard::getFaceNameForCardRank(rank) + "_" + DeckCard::getFaceNameForCardSuit(suit);
            names.push_back(Tools::imageNameByFeatureTag(face, DeckCard::kFeature));
        }
    }
    return names;
}

// Callers place and attach the result without a null check, so they count on a sprite coming back
// even when the picture does not exist.
Sprite* HiLoGame::picture(const char* name) const {
    return BonusArt::existingSpriteOrEmpty(Tools::imageNameByFeatureTag(name, kFeature), "HiLoGame::picture");
}

bool HiLoGame::isHighRes() const {
    return Director::getInstance()->getContentScaleFactor() == 2.f;
}

// Scales the low 31 bits of a draw to a fraction of the way from a to b: 0x40000000 is half of
// 2147483648, so between 2 and 4 it gives 3. Both ends can come up, since the largest draws round
// to 2147483648 as a float and make the fraction 1.
float HiLoGame::randomFloatBetween(float a, float b) {
    const float fraction = static_cast<float>(RandomSource::next() & 0x7fffffffu) * (1.f / 2147483648.f);
    return a + (b - a) * fraction;
}

// ---- the table -------------------------------------------------------------------------------------------

void HiLoGame::loadBackground() {
    m_sizeWin = Director::getInstance()->getWinSize();
    m_pContainer = Node::create();
    m_pContainer->setPosition(Vec2::ZERO);
    m_pContainer->setAnchorPoint(Vec2::ZERO);
    m_pContainer->setContentSize(getContentSize());
    addChild(m_pContainer);
    m_pBackground = picture("hilogame_bg");
    m_pBackground->setPosition(Vec2(m_sizeWin.width / 2, m_sizeWin.height / 2));
    m_pContainer->addChild(m_pBackground, 0);
}

void HiLoGame::createCardDeck() {
    for (int suit = 0; suit <= 3; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            DeckCard* card = DeckCard::createWithSuit(static_cast<DECK_CARD_SUIT>(suit),
                                                      static_cast<DECK_CARD_RANK>(rank), DECK_CARD_SIDE_BACK);
            // A card that can't be created is left out, so the deck may hold fewer than 52;
            // drawing goes by its actual size.
            if (!card) continue;
            card->setPressableState(false);
            // The lists hold bare pointers, and a card has no parent before it is dealt or after
            // it is discarded. This retain keeps it alive through both.
            card->retain();
            m_allCards.push_back(card);
            m_availableDeck.push_back(card);
        }
    }
}

// Moves one card from the available list to the drawn list and leaves placing it to the caller. A
// whole game takes 8: 3 to pick from, 1 as the first questioned card and 4 more after guesses one
// to four.
DeckCard* HiLoGame::pickRandomCardFromAvailableDeck() {
    // Also keeps a zero from reaching nextModulo.
    if (m_availableDeck.empty()) return nullptr;
    const size_t i = RandomSource::nextModulo(static_cast<uint32_t>(m_availableDeck.size()));
    DeckCard* card = m_availableDeck[i];
    m_drawnCards.push_back(card);
    m_availableDeck.erase(m_availableDeck.begin() + static_cast<std::ptrdiff_t>(i));
    return card;
}

// The two slots lie 1.1 card widths either side of the middle: for a card 100 wide in a window
// 1000 wide, at x 390 and 610. The guess buttons go between them.
Vec2 HiLoGame::leftSlot(DeckCard* card) const {
    return Vec2(m_sizeWin.width / 2 - 1.1f * card->getContentSize().width, m_sizeWin.height / 2);
}

Vec2 HiLoGame::rightSlot(DeckCard* card) const {
    return Vec2(m_sizeWin.width / 2 + 1.1f * card->getContentSize().width, m_sizeWin.height / 2);
}

void HiLoGame::loadPickACardScreen() {
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playFeatureBackgroundMusic("hilogame_background_music.mp3", kFeature, true);
    m_nInitialCardChosen = 0;
    Sprite* title = picture("hilogame_title_select_a_card");
    title->setTag(kPickTitleTag);
    title->setPosition(Vec2(m_sizeWin.width / 2, m_sizeWin.height - title->getContentSize().height));
    m_pContainer->addChild(title, 1);

    float firstX = m_sizeWin.width / 2;
    float step = 0.f;
    for (int i = 0; i < 3; ++i) {
        DeckCard* card = pickRandomCardFromAvailableDeck();
        if (!card) break;
        // The spacing comes from the first card drawn. With a card width of 100 and a window of
        // 1000, the three land at x 500, 620 and 380.
        if (i == 0) step = 1.2f * card->getContentSize().width;
        const float x = i == 0 ? firstX : (i == 1 ? firstX + step : firstX - step);
        card->setPosition(Vec2(x, m_sizeWin.height / 2));
        card->setOnPressedTarget(this, menu_selector(HiLoGame::onCardPressed));
        card->setPressableState(true);
        card->setTag(kPickCardTag);
        m_pContainer->addChild(card, 0);
    }
}

void HiLoGame::onCardPressed(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    // The pressed item sits two levels below its card. Any other item gives null, which
    // onInitialCardWasPicked ignores, leaving the pick open.
    DeckCard* card = node && node->getParent() ? dynamic_cast<DeckCard*>(node->getParent()->getParent()) : nullptr;
    if (m_nInitialCardChosen) return;
    onInitialCardWasPicked(card);
}

void HiLoGame::onInitialCardWasPicked(DeckCard* card) {
    if (!card) return;
    // Taken at once, so no second pick starts while the first is revealed.
    m_nInitialCardChosen = 1;
    m_pCurrentCard = card;
    // At this point the drawn list holds just the cards laid out for the pick. It is copied
    // because discarding the others later changes m_drawnCards itself.
    std::vector<DeckCard*> others = m_drawnCards;
    // Runs before the picked card is taken out of the copy, so that one stops being pressable too.
    for (DeckCard* each : others) each->setPressableState(false);
    others.erase(std::remove(others.begin(), others.end(), card), others.end());
    card->flipCard();

    auto flipOthers = [others] {
        for (DeckCard* each : others) each->flipCard();
    };
    // Runs two seconds after the pick. The others fade for 0.5 s and are then discarded, while the
    // picked card takes 1.0 s to reach the left slot. The guess screen comes up when it arrives,
    // by which time m_pQuestionedCard is set.
    auto moveOn = [this, others] {
        for (DeckCard* each : others) {
            each->fadeVisualCard(0.5f, 0.f);
            each->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this, each] {
                                                 addCardToDiscardedPile(each);
                                                 each->removeFromParentAndCleanup(true);
                                             }),
                                             nullptr));
        }
        DeckCard* current = m_pCurrentCard;
        current->runAction(Sequence::create(MoveTo::create(1.0f, leftSlot(current)),
                                            TZFuncHelper::create([this] { loadWillNextCardBeHigherOrLowerScreen(); }),
                                            nullptr));
        m_pQuestionedCard = slideInRandomCardFromDeckToQuestionedCardPosition();
    };
    runAction(Sequence::create(DelayTime::create(1.0f), TZFuncHelper::create(flipOthers), DelayTime::create(1.0f),
                               TZFuncHelper::create(moveOn), nullptr));
}

// The card starts one width beyond the right edge and slows into the right slot. Null means the
// deck has run out; onHiLoButtonsPressed then takes no guess.
DeckCard* HiLoGame::slideInRandomCardFromDeckToQuestionedCardPosition() {
    DeckCard* card = pickRandomCardFromAvailableDeck();
    if (!card) {
        SmartLogger::log("HiLoGame::slideInRandomCardFromDeckToQuestionedCardPosition - the deck is empty");
        return nullptr;
    }
    card->setPosition(Vec2(m_sizeWin.width + card->getContentSize().width, m_sizeWin.height / 2));
    card->setPressableState(false);
    m_pContainer->addChild(card, 2);
    card->runAction(EaseOut::create(MoveTo::create(1.0f, rightSlot(card)), 2.f));
    return card;
}

void HiLoGame::slideCardToSelectedCardPosition(DeckCard* card) {
    if (card) card->runAction(EaseIn::create(MoveTo::create(1.0f, leftSlot(card)), 2.f));
}

// The card is discarded and detached when the move is done, so it stays visible on its way past
// the left edge.
void HiLoGame::slideCardToDiscardedCardsPile(DeckCard* card) {
    if (!card) return;
    const Vec2 away(0.f - card->getContentSize().width, m_sizeWin.height / 2);
    card->runAction(Sequence::create(EaseIn::create(MoveTo::create(1.0f, away), 2.f),
                                     TZFuncHelper::create([this, card] {
                                         addCardToDiscardedPile(card);
                                         card->removeFromParentAndCleanup(true);
                                     }),
                                     nullptr));
}

// Takes the card out of both other lists before adding it, so one list names it at a time, and a
// second call for the same card changes nothing.
void HiLoGame::addCardToDiscardedPile(DeckCard* card) {
    if (!card) return;
    m_availableDeck.erase(std::remove(m_availableDeck.begin(), m_availableDeck.end(), card), m_availableDeck.end());
    m_drawnCards.erase(std::remove(m_drawnCards.begin(), m_drawnCards.end(), card), m_drawnCards.end());
    if (std::find(m_discardedCards.begin(), m_discardedCards.end(), card) == m_discardedCards.end())
        m_discardedCards.push_back(card);
}

// ---- the guesses -----------------------------------------------------------------------------------------

void HiLoGame::loadHiLoInitialScreen() {
    Sprite* title = picture("hilogame_title");
    title->setPosition(Vec2(m_sizeWin.width / 2, m_sizeWin.height - title->getContentSize().height));
    m_pContainer->addChild(title, 1);
}

void HiLoGame::loadWillNextCardBeHigherOrLowerScreen() {
    // The buttons exist from the first call on, so a repeated call neither builds the screen twice
    // nor sets the turn back to 1.
    if (m_pHigherButton) return;
    m_nInitialCardChosen = 1;
    m_nTurn = 1;
    m_pContainer->removeChildByTag(kPickTitleTag, true);
    const float w = m_sizeWin.width;
    const float h = m_sizeWin.height;
    // Collects what fades in together at the end. The menu is left out, as its two items are
    // listed themselves.
    std::vector<Node*> shown;

    Sprite* title = picture("hilogame_title");
    title->setPosition(Vec2(w / 2, h - title->getContentSize().height));
    m_pContainer->addChild(title, 1);
    shown.push_back(title);
    Sprite* subtitle = picture("hilogame_title_will_next_ccard_be_higher_or_lower");
    subtitle->setPosition(Vec2(title->getPositionX(), title->getPositionY() - 0.5f * title->getContentSize().height -
                                                          0.45f * subtitle->getContentSize().height));
    m_pContainer->addChild(subtitle, 1);
    shown.push_back(subtitle);

    m_pHigherButton = threeStateButton("hilogame_btn_high", this, menu_selector(HiLoGame::onHiLoButtonsPressed));
    m_pLowerButton = threeStateButton("hilogame_btn_low", this, menu_selector(HiLoGame::onHiLoButtonsPressed));
    m_pHigherButton->setTag(kHigherButtonTag);
    m_pLowerButton->setTag(kLowerButtonTag);
    m_pHigherButton->setPosition(Vec2(w / 2, h / 2 + 0.6f * m_pHigherButton->getContentSize().height));
    m_pLowerButton->setPosition(Vec2(w / 2, h / 2 - 0.6f * m_pLowerButton->getContentSize().height));
    Menu* menu = Menu::create(m_pHigherButton, m_pLowerButton, nullptr);
    // With the menu at the origin, the buttons' positions are container coordinates like those of
    // the other nodes.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    m_pContainer->addChild(menu, 3);
    shown.push_back(m_pHigherButton);
    shown.push_back(m_pLowerButton);

    Sprite* box = picture("holigame_box_win");
    const Size boxSize = box->getContentSize();
    box->setPosition(Vec2(w / 2, h / 2 - 1.5f * boxSize.height));
    m_pContainer->addChild(box, 3);
    m_pWinBox = box;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nWin);
    m_pWinLabel = LabelBMFont::create(text, Tools::fontNameByFeatureWithFeatureWithNoCache("font_win", kFeature));
    // The lobby font stands in when the game's own is missing. If that fails too, the label stays
    // null and the score goes on without being shown.
    if (!m_pWinLabel) {
        SmartLogger::log("HiLoGame::loadWillNextCardBeHigherOrLowerScreen - the win font is missing");
        m_pWinLabel = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
    }
    if (m_pWinLabel) {
        // In the box's own coordinates: as its child, the label travels with the box when that
        // moves to the middle at the end.
        m_pWinLabel->setPosition(Vec2(0.65f * boxSize.width, 0.425f * boxSize.height));
        if (Texture2D* texture = m_pWinLabel->getTexture()) texture->setAliasTexParameters();
        m_pWinLabel->setScale(0.7f);
        box->addChild(m_pWinLabel);
    }
    shown.push_back(box);

    // A column on the right: number 3 in the middle, two above and two below, 1.6 heights apart.
    Sprite* indicators[kTurns];
    for (int i = 0; i < kTurns; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "hilogame_turn_indication_number_%d", i + 1);
        indicators[i] = picture(name);
        // replaceTurnMarker finds a turn's indicator by this tag: turn 1 has the first tag, turn 5
        // the first plus 4.
        indicators[i]->setTag(kFirstTurnIndicatorTag + i);
    }
    indicators[2]->setPosition(Vec2(w / 2 + 5 * indicators[2]->getContentSize().width, h / 2));
    // Reads the position of the number it starts from, so the calls below have to work outwards
    // from index 2. With a height of 50 and the middle at y 300, they give 380, 460, 220 and 140.
    auto place = [&indicators](int index, int from, float direction) {
        const Vec2 at = indicators[from]->getPosition();
        indicators[index]->setPosition(Vec2(at.x, at.y + direction * 1.6f * indicators[from]->getContentSize().height));
    };
    place(1, 2, 1.f);
    place(0, 1, 1.f);
    place(3, 2, -1.f);
    place(4, 3, -1.f);
    for (int i = 0; i < kTurns; ++i) {
        Sprite* marker = picture(i == 0 ? "hilogame_turn_indication_selected" : "hilogame_turn_indication_static");
        const Size size = indicators[i]->getContentSize();
        marker->setPosition(Vec2(size.width / 2, size.height / 2));
        // replaceTurnMarker looks the marker up by this tag when it swaps the picture.
        marker->setTag(0);
        indicators[i]->addChild(marker, -1);
        m_pContainer->addChild(indicators[i], 3);
        shown.push_back(indicators[i]);
    }

    // Comes after the children are attached, so the win label and the markers start invisible and
    // fade in with their parents.
    for (Node* node : shown) {
        setOpacityInTree(node, 0);
        Tools::runActionRecursively(node, FadeTo::create(0.5f, 255));
    }
    if (m_pGuessResults) m_pGuessResults->release();
    m_pGuessResults = Array::createWithCapacity(kTurns);
    m_pGuessResults->retain();
}

// Effects are decoration: without a parent or an emitter the game simply goes on. The position is
// in the parent's coordinates.
void HiLoGame::addParticle(const char* name, Node* parent, const Vec2& at) {
    if (!parent) return;
    ParticleSystemQuad* effect = Tools::emitterByFeatureWithFeature(name, kFeature);
    if (!effect) {
        SmartLogger::log("HiLoGame::addParticle - %s is missing", name);
        return;
    }
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(at);
    parent->addChild(effect, 5);
}

void HiLoGame::onHiLoButtonsPressed(Ref* item) {
    // Besides a guess still resolving, this turns away presses made before the guess screen is up
    // or without two cards on the table. The flag backs up the disabled buttons and also holds for
    // a direct call.
    if (m_bGuessResolving || m_nTurn < 1 || m_nTurn > kTurns || !m_pCurrentCard || !m_pQuestionedCard) return;
    m_bGuessResolving = true;
    m_pHigherButton->setEnabled(false);
    m_pLowerButton->setEnabled(false);
    playSound("hilogame_sound_button_pressed.mp3");

    // Fixed at the press.
    DeckCard* questioned = m_pQuestionedCard;
    const int c = m_pCurrentCard->getRank();
    const int q = questioned->getRank();
    const bool higher = item == m_pHigherButton;
    // Ranks run from 1 to 13. With a 7 on the left, a 9 is right for higher and wrong for lower.
    // On a 1 the higher button can't lose, on a 13 the lower one can't.
    const bool right = higher ? q >= c : c >= q;

    auto reveal = [this, questioned, right] {
        const Size size = questioned->getContentSize();
        addParticle(right ? "hilogame_particle_correct_guess_indication_on_card"
                          : "hilogame_particle_wrong_guess_indication_on_card",
                    questioned, Vec2(size.width / 2, size.height / 2));
        playSound(right ? "hilogame_sound_guess_correct.mp3" : "hilogame_sound_guess_wrong.mp3");
    };
    // The score rises before the record is made, so a record's "score" is the running total
    // including its own guess: two right guesses record 250 and 500. m_nTurn still names this
    // guess, as startNextGuess runs at the end of the sequence.
    auto score = [this, c, q, higher, right] {
        if (right) {
            const int old = m_nWin;
            m_nWin = old + kRightGuessWin;
            startWinCoinCountToValue(m_nWin, old, m_pWinLabel, 0.75f);
            if (m_pWinLabel) addParticle("hilogame_particle_win_indication", m_pWinBox, m_pWinLabel->getPosition());
        }
        Dictionary* record = Dictionary::create();
        record->setObject(Integer::create(c), "player");
        record->setObject(String::create(higher ? "H" : "L"), "guess");
        record->setObject(Integer::create(q), "drawn");
        record->setObject(Integer::create(m_nWin), "score");
        m_pGuessResults->addObject(record);
        // The fifth guess makes the win final: owed from here, raised to the minimum as the end raises it.
        if (m_nTurn >= kTurns) oweScore(std::max(m_nWin, kMinimumWin));
    };
    auto next = [this] {
        // After the fifth guess no new card is dealt, and the last two stay on the table.
        if (m_nTurn > kTurns - 1) return;
        // The old card has to be sent away before the pointer moves on to the questioned card, or
        // the wrong card would leave.
        slideCardToDiscardedCardsPile(m_pCurrentCard);
        m_pCurrentCard = m_pQuestionedCard;
        m_pCurrentCard->runAction(EaseIn::create(MoveTo::create(1.0f, leftSlot(m_pCurrentCard)), 2.f));
        m_pQuestionedCard = slideInRandomCardFromDeckToQuestionedCardPosition();
    };
    questioned->flipCard();
    // Counted from the press: effect and sound at 0.5 s, score at 1.0 s, cards moving at 1.5 s,
    // turn over at 2.5 s. The last 1.0 s is the length of the slides, so the buttons come back
    // once the cards have arrived.
    runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create(reveal), DelayTime::create(0.5f),
                               TZFuncHelper::create(score), DelayTime::create(0.5f), TZFuncHelper::create(next),
                               DelayTime::create(1.0f), TZFuncHelper::create([this] { onCurrentGuessOver(); }),
                               nullptr));
}

// Turns count from 1. The new marker takes the place and depth of the old one; without an old one
// it goes to the indicator's middle, behind the number.
void HiLoGame::replaceTurnMarker(int turn, const char* name) {
    Node* indicator = m_pContainer->getChildByTag(kFirstTurnIndicatorTag + turn - 1);
    if (!indicator) return;
    Vec2 at(indicator->getContentSize().width / 2, indicator->getContentSize().height / 2);
    int z = -1;
    if (Node* old = indicator->getChildByTag(0)) {
        at = old->getPosition();
        z = old->getZOrder();
        indicator->removeChild(old, true);
    }
    Sprite* marker = picture(name);
    marker->setPosition(at);
    marker->setTag(0);
    indicator->addChild(marker, z);
}

void HiLoGame::onCurrentGuessOver() {
    m_bGuessResolving = false;
    if (m_nTurn < kTurns) {
        startNextGuess();
        return;
    }
    // The fifth guess is over: for good, no button again.
    m_bGuessResolving = true;
    if (!m_pWinBox) return;
    // m_nWin itself is raised only here, so that the label can be seen counting up. It ends at the
    // amount already passed to oweScore: 0 becomes 250, and a score already won stays as it is.
    // The guess records keep the 0.
    auto minimum = [this] {
        if (m_nWin != 0) return;
        m_nWin = kMinimumWin;
        startWinCoinCountToValue(kMinimumWin, 0, m_pWinLabel, 0.75f);
    };
    // The 1.0 s after the raise leaves room for its 0.75 s count-up before the bonus closes.
    m_pWinBox->runAction(Sequence::create(
        MoveTo::create(2.0f, Vec2(m_sizeWin.width / 2, m_sizeWin.height / 2)), DelayTime::create(0.5f),
        TZFuncHelper::create(minimum), DelayTime::create(1.0f), TZFuncHelper::create([this] { endGame(); }), nullptr));
}

void HiLoGame::startNextGuess() {
    const int played = m_nTurn;
    m_nTurn = played + 1;
    replaceTurnMarker(played, "hilogame_turn_indication_static");
    replaceTurnMarker(m_nTurn, "hilogame_turn_indication_selected");
    m_pHigherButton->setEnabled(true);
    m_pLowerButton->setEnabled(true);
}

// Animates the label through the label's own actions and leaves the score alone. Over 0.75 s a
// tick is 7.5 ms long, and the coin sound comes on every tenth, ten times in all.
void HiLoGame::startWinCoinCountToValue(double target, double from, LabelBMFont* label, float duration) {
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(from));
    label->setString(text);
    struct Count {
        double value;
        double step;
        int tick = 0;
    };
    // The step is cut to a whole number: from 250 to 500 it is 2, not 2.5, so the ticks stop at
    // 450 and the closing step writes 500. A difference below 100 gives a step of 0, and the label
    // jumps at the end.
    auto count =
        std::make_shared<Count>(Count{from, static_cast<double>(static_cast<long long>((target - from) / 100))});
    auto tick = [label, count] {
        ++count->tick;
        if (count->tick % 10 == 0) playSound("hilogame_sound_coin_addition.mp3");
        count->value += count->step;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%0.0f", count->value);
        label->setString(shown);
    };
    auto last = [label, target] {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%0.0f", target);
        label->setString(shown);
    };
    // A count still running would go on writing to the same label.
    label->stopAllActions();
    label->runAction(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(duration / kCountUpTicks),
                                                                      TZFuncHelper::create(tick), nullptr),
                                                     kCountUpTicks),
                                      TZFuncHelper::create(last), nullptr));
}

// Does not stop a running count, whose next tick overwrites this value.
void HiLoGame::updateWinLabelWithValue(double value) {
    if (!m_pWinLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "%0.0f", value);
    m_pWinLabel->setString(text);
}

void HiLoGame::endGame() {
    // Keeps a second call from reporting and closing again.
    if (isClosed()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    std::string text = m_pGuessResults ? AppSettings::arrayToJSON(m_pGuessResults) : "[]";
    // Drops the quotation marks, so "guess":"H" goes out as guess:H and the message can't be read
    // as strict JSON.
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(text), "message");
    AnalyticX::reportQXEvent("HILO_RESULT", parameters);
    // The responder removes (and may free) this game while it takes the win.
    RefPtr<HiLoGame> keep(this);
    onClose(m_nWin);
}
