/*
 * Builds a playing card from two stacked sprites and keeps the side that is up in m_eSideShown,
 * which the showing, turning and fading read. createWithSuit runs the whole setup: suit, rank and
 * side are stored, the sprites are made from them, then a press area is laid over the face. After
 * that the owner can set its own press target or call flipCard, which animates both sprites and
 * changes m_eSideShown when the turn has ended. Missing pictures become empty sprites of a fixed
 * size, so the later steps still find a face and a cover to work on.
 */
#include "bonus/common/DeckCard.h"

#include <cstdio>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The size of a card whose picture is missing, so that the layout and the press area still work.
const Size kStandInCardSize(140.f, 190.f);

Sprite* cardPicture(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, DeckCard::kFeature);
    Sprite* sprite = FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
    if (sprite) return sprite;
    SmartLogger::log("DeckCard::initVisualCard - %s is missing", path.c_str());
    sprite = Sprite::create();
    if (sprite) sprite->setContentSize(kStandInCardSize);
    return sprite;
}

}  // namespace

DeckCard* DeckCard::createWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank, DECK_CARD_SIDE_VISIBLE side) {
    auto* card = new (std::nothrow) DeckCard();
    if (card && card->initWithSuit(suit, rank, side)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

// The order matters: initVisualCard picks the face by m_eSuit and m_eRank, showVisibleSide needs
// both sprites, and setOnPressedTarget takes size and place from the face. The first target is the
// card itself with a handler that does nothing, so a press item exists before an owner sets its
// own.
bool DeckCard::initWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank, DECK_CARD_SIDE_VISIBLE side) {
    if (!Node::init()) return false;
    m_eSuit = suit;
    m_eRank = rank;
    m_eSideShown = side;
    initVisualCard();
    showVisibleSide();
    setOnPressedTarget(this, menu_selector(DeckCard::onPressedNothing));
    m_bIsFlipping = false;
    return true;
}

std::string DeckCard::getFaceNameForCardRank(int rank) {
    switch (rank) {
        case 1:
            return "ace";
        case 11:
            return "jack";
        case 12:
            return "queen";
        case 13:
            return "king";
        default:
            return rank >= 2 && rank <= 10 ? std::to_string(rank) : std::string();
    }
}

std::string DeckCard::getFaceNameForCardSuit(int suit) {
    static const char* const kNames[] = {"hearts", "diamonds", "spades", "clubs"};
    return suit >= 0 && suit <= 3 ? kNames[suit] : std::string();
}

Sprite* DeckCard::createCardSpriteWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank) {
    const std::string rankName = getFaceNameForCardRank(rank);
    const std::string suitName = getFaceNameForCardSuit(suit);
    if (rankName.empty() || suitName.empty()) return nullptr;
    return cardPicture("card_" + rankName + "_" + suitName);
}

void DeckCard::initVisualCard() {
    m_pFaceSprite = createCardSpriteWithSuit(m_eSuit, m_eRank);
    if (!m_pFaceSprite) {
        SmartLogger::log("DeckCard::initVisualCard - no face for rank %d, suit %d", static_cast<int>(m_eRank),
                         static_cast<int>(m_eSuit));
        m_pFaceSprite = Sprite::create();
        m_pFaceSprite->setContentSize(kStandInCardSize);
    }
    const Size size = m_pFaceSprite->getContentSize();
    // The card takes the face's size, so half of it is the middle for both sprites: a 140 by 190
    // face sits at (70, 95).
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pFaceSprite->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(m_pFaceSprite);
    m_pCoverSprite = cardPicture("card_cover");
    m_pCoverSprite->setPosition(m_pFaceSprite->getPosition());
    addChild(m_pCoverSprite);
}

void DeckCard::showVisibleSide() {
    if (m_pFaceSprite) m_pFaceSprite->setVisible(m_eSideShown == DECK_CARD_SIDE_FACE);
    if (m_pCoverSprite) m_pCoverSprite->setVisible(m_eSideShown == DECK_CARD_SIDE_BACK);
}

void DeckCard::setOnPressedTarget(Ref* target, SEL_MenuHandler selector) {
    // The old menu is found by its tag and removed first, or two menus with different targets
    // would lie over the face. A state set through setPressableState belongs to the old item and
    // is not carried over to the new one.
    removeChildByTag(kPressMenuTag, true);
    m_pPressItem = MenuItem::create(target, selector);
    if (!m_pPressItem) return;
    m_pPressItem->setContentSize(m_pFaceSprite ? m_pFaceSprite->getContentSize() : kStandInCardSize);
    if (m_pFaceSprite) m_pPressItem->setPosition(m_pFaceSprite->getPosition());
    Menu* menu = Menu::createWithItem(m_pPressItem);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setTag(kPressMenuTag);
    addChild(menu);
}

void DeckCard::setPressableState(bool pressable) {
    if (m_pPressItem) m_pPressItem->setEnabled(pressable);
}

void DeckCard::flipCard() {
    if (m_bIsFlipping) return;
    m_bIsFlipping = true;
    // Both sprites are chosen by the side still up. m_eSideShown keeps its old value until the
    // last step, so getSideShown and fadeVisualCard go by the old side for the whole turn.
    Sprite* shown = m_eSideShown == DECK_CARD_SIDE_FACE ? m_pFaceSprite : m_pCoverSprite;
    Sprite* hidden = m_eSideShown == DECK_CARD_SIDE_FACE ? m_pCoverSprite : m_pFaceSprite;
    const DECK_CARD_SIDE_VISIBLE next = m_eSideShown == DECK_CARD_SIDE_FACE ? DECK_CARD_SIDE_BACK : DECK_CARD_SIDE_FACE;
    // The steps run on the card's own sprites: a card removed mid-turn takes its turn-over with it.
    shown->runAction(Sequence::create(ScaleTo::create(kHalfFlipTime, 0.f, 1.f), TZFuncHelper::create([shown] {
                                          if (SoundHelper* sound = getSharedSoundHelper())
                                              sound->playFeatureEffect("hilogame_sound_card_flip.mp3", kFeature);
                                          shown->setVisible(false);
                                          shown->setScaleX(1.f);
                                      }),
                                      nullptr));
    // Set to zero width before it becomes visible, or it would show at full width during the
    // delay.
    hidden->setScaleX(0.f);
    hidden->setVisible(true);
    hidden->runAction(Sequence::create(DelayTime::create(kHalfFlipTime), ScaleTo::create(kHalfFlipTime, 1.f, 1.f),
                                       TZFuncHelper::create([this, next] {
                                           m_eSideShown = next;
                                           m_bIsFlipping = false;
                                       }),
                                       nullptr));
}

void DeckCard::fadeVisualCard(float duration, float opacity) {
    Sprite* shown = m_eSideShown == DECK_CARD_SIDE_FACE ? m_pFaceSprite : m_pCoverSprite;
    if (!shown) return;
    // Clamped before the cast, because converting a float outside the range of GLubyte is
    // undefined: 300 becomes 255 and -5 becomes 0.
    const float clamped = opacity < 0.f ? 0.f : (opacity > 255.f ? 255.f : opacity);
    shown->runAction(FadeTo::create(duration, static_cast<GLubyte>(clamped)));
}
