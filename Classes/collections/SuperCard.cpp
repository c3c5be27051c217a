/*
 * Builds a collectible card as a node with two sides, a tappable front inside a menu and a back
 * sprite, of which the visible flags show one at a time. The sides load either at creation or on
 * the first turn, and badges, the copies count and the sparkle are laid over them afterwards. The
 * card holds its own reference to each side, so a side can be moved under another parent and still
 * be turned through the card. Whether a card counts as new is kept in AppSettings, not in the
 * node, so separate nodes with the same card name share that state.
 */
#include "collections/SuperCard.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "collections/CollectionsTable.h"
#include "collections/SuperCardDisplayLayer.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCopiesBadge = "QX_Cards_amount-notification";
constexpr const char* kNewBadge = "QX_Cards_New-Indication";
constexpr const char* kSparkle = "supercards_new_card_anim";
constexpr const char* kCopiesFont = "SuperCardsFontSmall";
// Distinct tags let both badges sit on one front, and let addBadge replace one without touching
// the other.
constexpr int kCopiesBadgeTag = 2212201;
constexpr int kNewBadgeTag = 2212202;

std::string featureImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, SuperCard::kFeature);
}

void playEffect(const char* file) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(file, SuperCard::kFeature);
}

// A missing dictionary, a missing key and a value that is not a Bool all count as not seen.
bool isSeen(const std::string& cardName) {
    Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
    auto* flag = seen ? dynamic_cast<Bool*>(seen->objectForKey(cardName)) : nullptr;
    return flag && flag->getValue();
}

std::string sparkleFrame(int index) {
    return std::string(kSparkle) + "_" + std::to_string(index);
}

// A badge on the front at a fraction of its size; a badge already there is replaced, not stacked.
Sprite* addBadge(MenuItem* face, const char* image, int tag, float x, float y) {
    if (Node* old = face->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    Sprite* badge = Sprite::create(featureImage(image));
    if (!badge) return nullptr;
    const Size size = face->getContentSize();
    badge->setPosition(Vec2(x * size.width, y * size.height));
    face->addChild(badge, 1, tag);
    return badge;
}

}  // namespace

// Lists image names without loading anything. Face down gives two names; face up adds the two
// badges and, for a card not yet seen, the kNewCardFrames sparkle frames. The seen state is read
// at the call, so asking after showNewIndication leaves the sparkle out.
std::vector<std::string> SuperCard::pictures(const std::string& cardName, bool faceUp) {
    std::vector<std::string> names = {featureImage(cardName + "_front"), featureImage(cardName + "_back")};
    if (!faceUp) return names;
    names.push_back(featureImage(kCopiesBadge));
    names.push_back(featureImage(kNewBadge));
    if (!isSeen(cardName)) {
        for (int i = 0; i < kNewCardFrames; ++i) names.push_back(featureImage(sparkleFrame(i)));
    }
    return names;
}

SuperCard* SuperCard::createWithCardName(const std::string& cardName) {
    return createWithCardName(cardName, false);
}

SuperCard* SuperCard::createWithCardName(const std::string& cardName, bool loadSprites) {
    auto* card = new (std::nothrow) SuperCard();
    if (card && card->initWithCardName(cardName, loadSprites)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool SuperCard::initWithCardName(const std::string& cardName, bool loadSprites) {
    if (!Node::init()) return false;
    _cardName = cardName;
    _cardId = SuperCardsTools::getIdForCardName(cardName);
    _rarity = SuperCardsTools::getRarityForCardName(cardName);
    _albumName = SuperCardsTools::getNameOfAlbumForCardName(cardName);
    _albumLayer = nullptr;
    _kickedFromScreen = false;
    setCardFace(nullptr);
    setCardBack(nullptr);
    if (loadSprites) loadCardSprites();
    return true;
}

void SuperCard::loadCardSprites() {
    // Set before anything is loaded, because this method ends in setCardWithFaceUp, which calls
    // back here while a side is missing. With an absent picture the two would otherwise call each
    // other without end.
    _spritesTried = true;
    const Size size = getContentSize();
    // Taken from the card's content size at this moment; a later change of size does not move the
    // two sides.
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (!_cardFace) {
        const std::string front = featureImage(_cardName + "_front");
        MenuItemImage* face = MenuItemImage::create(front, front, this, menu_selector(SuperCard::onClick));
        if (face) {
            _faceMenu = Menu::createWithItem(face);
            // With the menu at the origin, the front's position reads in the card's own
            // coordinates, the same as the back's.
            _faceMenu->setPosition(Vec2::ZERO);
            _faceMenu->setTouchPriority(ModalLayer::kTouchPriority);
            face->setPosition(centre);
            addChild(_faceMenu, 1);
            setCardFace(face);
        } else {
            SmartLogger::log("SuperCard::loadCardSprites - no front for %s", _cardName.c_str());
        }
    }
    if (!_cardBack) {
        Sprite* back = Sprite::create(featureImage(_cardName + "_back"));
        if (back) {
            back->setPosition(centre);
            addChild(back, 2);
            setCardBack(back);
        } else {
            SmartLogger::log("SuperCard::loadCardSprites - no back for %s", _cardName.c_str());
        }
    }
    // A freshly loaded card starts face down, even when only one of its sides could be made.
    setCardWithFaceUp(false);
}

void SuperCard::setCardWithFaceUp(bool faceUp) {
    if ((!_cardFace || !_cardBack) && !_spritesTried) loadCardSprites();
    if (_cardFace) _cardFace->setVisible(faceUp);
    if (_cardBack) _cardBack->setVisible(!faceUp);
}

// Reads the front's own visible flag, so a card without a front is never face up and the badge
// methods, which check this first, can use the front without a null test.
bool SuperCard::isFaceUp() const {
    return _cardFace && _cardFace->isVisible();
}

void SuperCard::onClick(Ref*) {
    // Only an album page shows a card enlarged; a card of a pack being opened does nothing when tapped.
    if (!_albumLayer) return;
    SuperCardDisplayLayer* enlarged = SuperCardDisplayLayer::createWithSuperCard(this);
    if (!enlarged) {
        SmartLogger::log("SuperCard::onClick - %s cannot be shown enlarged", _cardName.c_str());
        return;
    }
    enlarged->setSelectorOnClose(this, callfunc_selector(SuperCard::onCloseDisplayLayer));
    _albumLayer->addChild(enlarged, 1);
    // The card is hidden rather than removed, so it keeps its place on the page and is there to be
    // shown again by onCloseDisplayLayer.
    setVisible(false);
    playEffect("cardWoosh.mp3");
}

void SuperCard::onCloseDisplayLayer() {
    setVisible(true);
    playEffect("cardWooshReverse.mp3");
}

int SuperCard::getNumberOfCopiesCollected() const {
    return AppSettings::getCollectionItemQuantity(CollectionsTable::kSuperCardsTag, _cardName);
}

void SuperCard::showNumberOfCopiesIndication() {
    if (!isFaceUp()) return;
    // Fractions of the front's size, from the bottom left: on a front of 200 by 300 the badge is
    // centred at (10, 285), the upper left corner. The new badge goes to (190, 285), the upper
    // right.
    Sprite* badge = addBadge(_cardFace, kCopiesBadge, kCopiesBadgeTag, 0.05f, 0.95f);
    if (!badge) return;
    LabelBMFont* label = LabelBMFont::create(std::to_string(getNumberOfCopiesCollected()),
                                             Tools::fontNameByFeatureWithFeatureWithNoCache(kCopiesFont, kFeature));
    if (!label) return;
    label->setAlignment(TextHAlignment::CENTER);
    const Size size = badge->getContentSize();
    label->setPosition(Vec2(0.55f * size.width, 0.55f * size.height));
    badge->addChild(label);
}

bool SuperCard::wasCardSeen() const {
    return isSeen(_cardName);
}

void SuperCard::showNewIndication() {
    if (!isFaceUp()) return;
    addBadge(_cardFace, kNewBadge, kNewBadgeTag, 0.95f, 0.95f);
    // Marks the card as seen even if the badge picture could not be made. Code that needs the
    // earlier state must call wasCardSeen before this.
    AppSettings::setIsSeenSuperCard(_cardName, true);
}

void SuperCard::showNewAnimation(int index) {
    const float scale = getScale();
    const float delay = static_cast<float>(index) / 10.f;
    Animate* frames = getNewCardFrameAnimation();
    runAction(Sequence::create(DelayTime::create(0.5f), DelayTime::create(delay), ScaleTo::create(0.2f, scale + 0.2f),
                               ScaleTo::create(0.8f, scale), nullptr));
    if (_newCardSparkle) _newCardSparkle->removeFromParentAndCleanup(true);
    _newCardSparkle = Sprite::create(featureImage(sparkleFrame(0)));
    if (!_newCardSparkle) return;
    const Size size = getContentSize();
    _newCardSparkle->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_newCardSparkle, 3);
    // The frames come last because a null there simply ends the argument list: without an
    // animation the sparkle still waits and grows. The fade runs as a separate action, so its
    // start does not depend on how long the frames last.
    _newCardSparkle->runAction(
        Sequence::create(DelayTime::create(delay + 0.5f), ScaleTo::create(0.2f, scale + 0.2f), frames, nullptr));
    _newCardSparkle->runAction(Sequence::create(DelayTime::create(delay + 1.5f), FadeOut::create(0.2f), nullptr));
}

Animate* SuperCard::getNewCardFrameAnimation() {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < kNewCardFrames; ++i) {
        const std::string name = sparkleFrame(i);
        Texture2D* texture = TextureCache::getInstance()->addImage(featureImage(name));
        // A frame that cannot be loaded is skipped and the animation is built from the others;
        // only when none loads is the result null.
        if (!texture) continue;
        const Size size = texture->getContentSize();
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0.f, 0.f, size.width, size.height));
        if (!frame) continue;
        cache->addSpriteFrame(frame, name);
        frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, kNewCardFramesSeconds);
    if (!animation) return nullptr;
    // Keeps the last frame on the sprite while showNewAnimation fades it out, instead of jumping
    // back to the first.
    animation->setRestoreOriginalFrame(false);
    return Animate::create(animation);
}

Vec2 SuperCard::getGlobalPosition() const {
    Node* parent = getParent();
    // The card's position is expressed in its parent's space, so the parent does the conversion. A
    // card without a parent reports the zero point.
    return parent ? parent->convertToWorldSpace(getPosition()) : Vec2::ZERO;
}

void SuperCard::setCardFace(MenuItem* face) {
    if (face == _cardFace) return;
    // The new side is retained before the old one is released, and passing the current one changes
    // nothing. Passing null just gives up the card's reference. setCardBack follows the same
    // order.
    if (face) face->retain();
    if (_cardFace) _cardFace->release();
    _cardFace = face;
}

void SuperCard::setCardBack(Node* back) {
    if (back == _cardBack) return;
    if (back) back->retain();
    if (_cardBack) _cardBack->release();
    _cardBack = back;
}

SuperCard::~SuperCard() {
    // A face or back handed to another parent (the pack opening moves them) leaves the screen with the card.
    if (_cardFace) {
        // A front still in its menu goes away with the card's children, so only one under another
        // parent needs detaching. This comes before the release, while the card's reference still
        // keeps the pointer valid.
        if (_cardFace->getParent() && _cardFace->getParent() != _faceMenu) _cardFace->removeFromParent();
        _cardFace->release();
    }
    if (_cardBack) {
        if (_cardBack->getParent() && _cardBack->getParent() != this) _cardBack->removeFromParent();
        _cardBack->release();
    }
}
