#include "casino_games/video_poker/VideoPokerCard.h"

#include <new>
#include <string>
#include <vector>

#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/MenuItemImage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A sprite of a stage picture of video poker, centred on the node; nullptr (logged) when it cannot be had.
Sprite* centredSprite(Node* on, const char* picture) {
    const std::string name = Tools::imageNameByStageWithStage(picture, VideoPokerCard::kStage);
    Sprite* sprite = TextureCache::getInstance()->hasPicture(name) ? Sprite::create(name) : nullptr;
    if (!sprite) {
        SmartLogger::log("VideoPokerCard - no picture \"%s\"", picture);
        return nullptr;
    }
    const Size& size = on->getContentSize();
    // Half the item's size, in its own coordinates: on an item of 120 by 60 the mark lies at 60,
    // 30.
    sprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    return sprite;
}

// An item of stand-ins of the card back's size for a card whose picture is not on the device: the card keeps
// its place on the table and takes its taps there (a hold, a double's pick). nullptr when none can be made.
MenuItemSprite* standInItem(const std::string& picture, Ref* target, SEL_MenuHandler selector) {
    // Made only to be measured. The item gets the two sprites below, one per state, since a node
    // can have only one parent.
    Sprite* back = StandInPicture::create(Tools::imageNameByStageWithStage("card_cover", VideoPokerCard::kStage),
                                          VideoPokerCard::kStandInSize, "VideoPokerCard");
    const Size size = back ? back->getContentSize() : VideoPokerCard::kStandInSize;
    Sprite* normal = StandInPicture::create(picture, size, "VideoPokerCard");
    Sprite* selected = StandInPicture::create(picture, size, "VideoPokerCard");
    if (!normal || !selected) return nullptr;
    return MenuItemSprite::create(normal, selected, target, selector);
}

}  // namespace

VideoPokerCard* VideoPokerCard::create(const VP_CARD& card, MenuItemSprite* menuItem) {
    auto* made = new (std::nothrow) VideoPokerCard();
    if (!made) return nullptr;
    made->card = card;
    made->menuItem = menuItem;
    // This reference is the card's own, so getMenuItem stays usable after the item leaves its
    // parent; the destructor gives it back.
    if (menuItem) menuItem->retain();
    made->autorelease();
    return made;
}

VideoPokerCard* VideoPokerCard::createWithCard(const VP_CARD& card, Ref* target, SEL_MenuHandler selector) {
    MenuItemSprite* item = nullptr;
    String* name = VideoPokerDeck::GetCardName(card);
    const std::string picture = name ? Tools::imageNameByStageWithStage(name->getString(), kStage) : std::string();
    // A table without its package (its download still to come) is asked without a load of each card, which
    // would count as pictures decoded in the deal's frame.
    if (name && TextureCache::getInstance()->hasPicture(picture)) {
        item = MenuItemImage::create(picture, picture, target, selector);
    }
    if (!item) {
        SmartLogger::log("VideoPokerCard::createWithCard - no picture for the card %d of shape %d", card.value,
                         card.shape);
        if (!picture.empty()) item = standInItem(picture, target, selector);
    }
    if (!item) {
        item = MenuItemImage::create();
        // This create takes no target, so the taps are connected here.
        if (item) item->setTarget(target, selector);
    }
    return create(card, item);
}

VideoPokerCard::~VideoPokerCard() {
    if (menuItem) menuItem->release();
}

// The branches read the old state, so the flag is flipped last. Without an item only the flag
// changes, with no mark and no sound; if the mark's picture is missing, the hold still counts and
// is still heard.
void VideoPokerCard::toggleHeld() {
    if (menuItem) {
        if (isHeld) {
            menuItem->removeChildByTag(kHeldMarkTag);
            getSharedSoundHelper()->playStageEffect("unhold.mp3", kStage);
        } else {
            if (Sprite* mark = centredSprite(menuItem, "card_held")) menuItem->addChild(mark, 0, kHeldMarkTag);
            getSharedSoundHelper()->playStageEffect("hold.mp3", kStage);
        }
    }
    isHeld = !isHeld;
}

void VideoPokerCard::glow() {
    if (!menuItem) return;
    // Undoes the kDimmedOpacity that findPokerMatches may have left on the item.
    menuItem->setOpacity(255);
    if (Sprite* glow = centredSprite(menuItem, "card_select")) menuItem->addChild(glow, kGlowZOrder);
}

std::vector<std::string> VideoPokerCard::pictures() {
    std::vector<std::string> names;
    for (int shape = VP_CARD_SHAPE_HEARTS; shape <= VP_CARD_SHAPE_SPADES; ++shape) {
        for (int value = 1; value <= 13; ++value) {
            // The colour keeps its default, because GetCardName reads only shape and value. Four
            // shapes of 13 values and the two marks below make 54 names.
            VP_CARD card;
            card.shape = shape;
            card.value = value;
            if (String* name = VideoPokerDeck::GetCardName(card)) {
                names.push_back(Tools::imageNameByStageWithStage(name->getString(), kStage));
            }
        }
    }
    names.push_back(Tools::imageNameByStageWithStage("card_held", kStage));
    names.push_back(Tools::imageNameByStageWithStage("card_select", kStage));
    return names;
}

std::string VideoPokerCard::getCardValString(int value) {
    switch (value) {
        case 1:
            return "A";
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

std::string VideoPokerCard::getCardShapeString(int shape) {
    switch (shape) {
        case VP_CARD_SHAPE_HEARTS:
            return "\u2665";
        case VP_CARD_SHAPE_DIAMONDS:
            return "\u2666";
        case VP_CARD_SHAPE_CLUBS:
            return "\u2663";
        case VP_CARD_SHAPE_SPADES:
            return "\u2660";
        default:
            return "NO SHAPE";
    }
}

POKER_WIN_RESULT VideoPokerCard::findPokerMatches(
    const std::array<VideoPokerCard*, VideoPokerHandEvaluation::kHandSize>& hand, bool handIsFinal, Ref* target,
    SEL_MenuHandler mark, SEL_CallFunc grayOutAll) {
    VP_CARD values[VideoPokerHandEvaluation::kHandSize];
    // All five values are collected before any item is touched, so a gap at place 3 leaves places
    // 0 to 2 unmarked, and the second loop can use hand[i] without a check.
    for (size_t i = 0; i < hand.size(); ++i) {
        if (!hand[i]) {
            SmartLogger::log("VideoPokerCard::findPokerMatches - no card at place %zu, no win", i);
            return POKER_RESULT_NONE;
        }
        values[i] = hand[i]->card;
    }
    const POKER_WIN_RESULT result = VideoPokerHandEvaluation::rankHand(values);
    if (result == POKER_RESULT_NONE) {
        if (handIsFinal && target && grayOutAll) (target->*grayOutAll)();
        return result;
    }
    const unsigned marked = VideoPokerHandEvaluation::markedPlaces(values, result);
    for (size_t i = 0; i < hand.size(); ++i) {
        MenuItemSprite* item = hand[i]->menuItem;
        // Bit i stands for place i: a mask of 9 (1 + 8) marks places 0 and 3 and, in a final hand,
        // dims 1, 2 and 4. The mark selector gets the item even when it is nullptr, so it must
        // accept that.
        if (marked & (1u << i)) {
            if (target && mark) (target->*mark)(item);
        } else if (handIsFinal && item) {
            item->setOpacity(kDimmedOpacity);
        }
    }
    return result;
}
