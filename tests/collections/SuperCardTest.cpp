// The super card node: what it takes from the catalogue, turning it (its pictures loaded once, even when
// missing), the copies and new badges (none face down; the new mark marks the card seen), the new-card
// sparkle on the deterministic clock, its world position, a face or back handed to another parent leaving
// with the card, and a tap on an album page's card showing it enlarged until a tap closes it.

#include <gtest/gtest.h>

#include <string>

#include "SuperCardsFixture.h"
#include "base/Director.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardDisplayLayer.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"

namespace {

// Most tests here build their card from this name. The picture names are made from it by adding
// "_front" and "_back", and the first test ties it to id 205, rare, album "music", so a change
// here has to agree with the catalogue as well.
constexpr const char* kCard = "supercards_5_music_rare";
// The tests find the two badges among the face's children by these tags. The checks that expect no
// badge would pass for nothing if the numbers stopped matching the ones the card sets.
constexpr int kCopiesBadgeTag = 2212201;
constexpr int kNewBadgeTag = 2212202;

class SuperCardTest : public cardstest::SuperCardsFixture {
protected:
    // The position of an item is given in its parent's space, so it is the parent that turns it
    // into the world point to tap. The assertion on a null item ends this helper alone; the
    // calling test runs on.
    void tapOn(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    // Call this before a card first loads its pictures, that is before it is turned or created
    // with them: a failed load is not tried again later.
    void installCardPictures() {
        installPicture(std::string(kCard) + "_front", 150, 210);
        installPicture(std::string(kCard) + "_back", 150, 210);
        installPicture("QX_Cards_amount-notification", 48, 48);
        installPicture("QX_Cards_New-Indication", 80, 40);
        installFont("SuperCardsFontSmall");
    }
};

TEST_F(SuperCardTest, TakesItsIdRarityAndAlbumFromTheCatalogue) {
    struct Case {
        const char* name;
        int id;
        SUPER_CARDS_CARD_TYPE rarity;
        const char* album;
    };
    // The last row pins what an unknown name gives: still a card and not null, but with id 0, the
    // common rarity and an empty album name.
    const Case cases[] = {{kCard, 205, SUPER_CARDS_CARD_TYPE_RARE, "music"},
                          {"supercards_8_vip_luxury_epic", 408, SUPER_CARDS_CARD_TYPE_EPIC, "vip_luxury"},
                          {"not_a_card", 0, SUPER_CARDS_CARD_TYPE_COMMON, ""}};
    for (const Case& c : cases) {
        SuperCard* card = SuperCard::createWithCardName(c.name);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getCardId(), c.id) << c.name;
        EXPECT_EQ(card->getRarity(), c.rarity) << c.name;
        EXPECT_EQ(card->getAlbumName(), c.album) << c.name;
        EXPECT_EQ(card->getCardFace(), nullptr) << "a bare card has no pictures yet";
        EXPECT_EQ(card->getGlobalPosition(), qx::Vec2::ZERO) << "no parent";
    }
    qx::Scene* scene = runScene();
    qx::Node* page = qx::Node::create();
    page->setPosition(qx::Vec2(100.f, 50.f));
    scene->addChild(page);
    SuperCard* card = SuperCardsTools::getSuperCardForCardName(kCard);
    card->setPosition(qx::Vec2(30.f, 20.f));
    page->addChild(card);
    // The page's place is added to the card's own: 100 + 30 across and 50 + 20 up.
    EXPECT_EQ(card->getGlobalPosition(), qx::Vec2(130.f, 70.f));
}

TEST_F(SuperCardTest, TurningLoadsThePicturesOnceAndBadgesShowOnlyFaceUp) {
    installCardPictures();
    // The same card is added twice on purpose, so that the collected count is 2 and the badge has
    // a number above one to show.
    AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", kCard);
    AppSettings::addItemToCollection("SUPER_CARDS_COLLECTION", kCard);
    // Starting from unseen means that the seen flag found at the end is owed to showNewIndication.
    AppSettings::setIsSeenSuperCard(kCard, false);
    SuperCard* card = SuperCard::createWithCardName(kCard);
    runScene()->addChild(card);

    // Turning the card face down first shows that one turn loads both pictures, and that just
    // their visibility tells which side is up.
    card->setCardWithFaceUp(false);
    ASSERT_NE(card->getCardFace(), nullptr);
    ASSERT_NE(card->getCardBack(), nullptr);
    EXPECT_FALSE(card->getCardFace()->isVisible());
    EXPECT_TRUE(card->getCardBack()->isVisible());
    // Both requests come while the back is showing. They must leave no badge behind, and the new
    // mark must not use up the unseen state while the player cannot see it.
    card->showNumberOfCopiesIndication();
    card->showNewIndication();
    EXPECT_EQ(card->getCardFace()->getChildByTag(kCopiesBadgeTag), nullptr) << "no badge on a card shown face down";
    EXPECT_EQ(card->getCardFace()->getChildByTag(kNewBadgeTag), nullptr);
    EXPECT_FALSE(card->wasCardSeen());

    card->setCardWithFaceUp(true);
    EXPECT_TRUE(card->getCardFace()->isVisible());
    EXPECT_FALSE(card->getCardBack()->isVisible());
    EXPECT_EQ(card->getNumberOfCopiesCollected(), 2);
    card->showNumberOfCopiesIndication();
    card->showNumberOfCopiesIndication();
    qx::Node* copies = card->getCardFace()->getChildByTag(kCopiesBadgeTag);
    ASSERT_NE(copies, nullptr);
    // getChildByTag gives back one match and would hide a duplicate, so the badges with this tag
    // are counted by hand.
    size_t badges = 0;
    for (qx::Node* child : card->getCardFace()->getChildren()) badges += child->getTag() == kCopiesBadgeTag ? 1 : 0;
    EXPECT_EQ(badges, 1u) << "a second show replaces the badge";
    ASSERT_EQ(copies->getChildrenCount(), 1u);
    auto* count = dynamic_cast<qx::LabelBMFont*>(copies->getChildren().front());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "2");
    // The badge sits a twentieth of the face's width from its left edge: on a face 150 wide that
    // is 7.5.
    EXPECT_FLOAT_EQ(copies->getPositionX(), 0.05f * card->getCardFace()->getContentSize().width);

    card->showNewIndication();
    EXPECT_NE(card->getCardFace()->getChildByTag(kNewBadgeTag), nullptr);
    EXPECT_TRUE(card->wasCardSeen()) << "the new mark marks the card seen at once";
    EXPECT_EQ(SuperCardsTools::getNumberOfUnseenCards(), 0);
}

// No picture is installed here, so the face stays null. Three turns leave a single log line, which
// shows that the card remembers the failed load.
TEST_F(SuperCardTest, MissingPicturesAreAskedForOnlyOnce) {
    SuperCard* card = SuperCard::createWithCardName(kCard);
    card->setCardWithFaceUp(true);
    card->setCardWithFaceUp(false);
    card->setCardWithFaceUp(true);
    EXPECT_EQ(card->getCardFace(), nullptr);
    EXPECT_EQ(logCount("SuperCard::loadCardSprites - no front for supercards_5_music_rare"), 1u);
    // The badges hang on the face, so without one both calls have to do nothing, and the card must
    // stay unseen.
    card->showNumberOfCopiesIndication();
    card->showNewIndication();
    EXPECT_FALSE(card->wasCardSeen());
}

TEST_F(SuperCardTest, TheNewCardSparklePlaysOnTheClock) {
    installCardPictures();
    for (int i = 0; i < SuperCard::kNewCardFrames; ++i) {
        installPicture("supercards_new_card_anim_" + std::to_string(i), 200, 260);
    }
    SuperCard* card = SuperCard::createWithCardName(kCard, true);
    runScene()->addChild(card);
    // A scale other than 1 shows that the animation returns to the card's own scale: ending at 1
    // would fail the last scale check.
    card->setScale(0.5f);
    card->showNewAnimation(2);
    EXPECT_NE(qx::SpriteFrameCache::getInstance()->spriteFrameByName("supercards_new_card_anim_18"), nullptr);
    qx::Sprite* sparkle = nullptr;
    // The sparkle is picked out by its z-order of 3, so a change of that order in the card shows
    // up here as a null sparkle.
    for (qx::Node* child : card->getChildren()) {
        if (child->getZOrder() == 3) sparkle = dynamic_cast<qx::Sprite*>(child);
    }
    ASSERT_NE(sparkle, nullptr);

    advanceSeconds(0.85);  // 0.5 s, the card's 0.2 s delay, then half of its growth
    // 0.85 s is 0.5 + 0.2 + 0.15, in the middle of the growth, so the check asks for a scale
    // clearly above the starting 0.5 and not for an exact one.
    EXPECT_GT(card->getScale(), 0.55f);
    EXPECT_EQ(sparkle->getOpacity(), 255);
    // This brings the clock to 2.35 s, later than the 1.9 s the fade needs, and the card has
    // shrunk back by then.
    advanceSeconds(1.5);
    EXPECT_FLOAT_EQ(card->getScale(), 0.5f);
    EXPECT_EQ(sparkle->getOpacity(), 0) << "faded out after 1.7 s and 0.2 s";
}

TEST_F(SuperCardTest, AFaceOrBackGivenToAnotherParentLeavesWithTheCard) {
    installCardPictures();
    qx::Scene* scene = runScene();
    qx::Node* table = qx::Node::create();
    scene->addChild(table);
    // Created with true, the card has its pictures from the start: its back is taken below without
    // any turn.
    SuperCard* card = SuperCard::createWithCardName(kCard, true);
    qx::Node* back = card->getCardBack();
    // The extra reference keeps the back alive between its two parents, and is given up once the
    // table holds it.
    back->retain();
    back->removeFromParentAndCleanup(false);
    table->addChild(back);
    back->release();
    // The count is taken before the frame ends to show that the back really moved over. After the
    // advance below the card is gone and its pointer must not be used.
    EXPECT_EQ(table->getChildrenCount(), 1u);
    advance();  // the card, on no screen, ends with the frame's autorelease pool
    EXPECT_EQ(table->getChildrenCount(), 0u);
}

TEST_F(SuperCardTest, ATapOnAnAlbumPagesCardShowsItEnlargedUntilATapClosesIt) {
    installCardPictures();
    installPicture("QX_Cards_bt_x-Static", 70, 70);
    installPicture("QX_Cards_bt_x-Pressed", 70, 70);
    qx::Scene* scene = runScene();
    qx::Node* page = qx::Node::create();
    scene->addChild(page);
    SuperCard* card = SuperCard::createWithCardName(kCard, true);
    card->setCardWithFaceUp(true);
    card->setPosition(qx::Vec2(300.f, 200.f));
    page->addChild(card);

    // No album page has been set yet, so the page keeps the card as its one child.
    card->onClick();
    EXPECT_EQ(page->getChildrenCount(), 1u) << "a card of no album page ignores taps";
    EXPECT_EQ(SuperCardDisplayLayer::createWithSuperCard(SuperCard::createWithCardName("supercards_99_none_rare")),
              nullptr)
        << "a card without its front picture cannot be enlarged";

    card->setAlbumLayer(page);
    card->onClick();
    SuperCardDisplayLayer* shown = nullptr;
    for (qx::Node* child : page->getChildren()) {
        if (auto* layer = dynamic_cast<SuperCardDisplayLayer*>(child)) shown = layer;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getZOrder(), 1);
    // The card hides while its enlarged copy stands in for it, and comes back when the copy has
    // shrunk.
    EXPECT_FALSE(card->isVisible());
    qx::MenuItem* enlarged = shown->getEnlargedCard();
    EXPECT_EQ(enlarged->getPosition(), qx::Vec2(300.f, 200.f)) << "it starts from the card";
    EXPECT_FLOAT_EQ(enlarged->getScale(), SuperCardDisplayLayer::kCardScale);
    ASSERT_NE(shown->getCloseButton(), nullptr);
    EXPECT_FALSE(shown->getCloseButton()->isVisible());

    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 middle(window.width * 0.5f, window.height * 0.5f);
    // At 0.2 s the card is still growing; the 0.3 s after the tap take it past the end of the
    // growth.
    advanceSeconds(0.2);
    tapOn(enlarged);
    EXPECT_FALSE(shown->isClosable()) << "a tap while it grows does nothing";
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(enlarged->getScale(), SuperCardDisplayLayer::kEnlargedScale);
    EXPECT_EQ(enlarged->getPosition(), middle);
    EXPECT_TRUE(shown->getCloseButton()->isVisible());
    // The close button is placed by its own size: a button of 70 by 70 stands 154 to the right of
    // the middle and 189 above it.
    const qx::Size close = shown->getCloseButton()->getContentSize();
    EXPECT_EQ(shown->getCloseButton()->getPosition(),
              qx::Vec2(middle.x + close.width * 2.2f, middle.y + close.height * 2.7f));

    // The close button shrinks it back; a second tap while it shrinks changes nothing.
    tapOn(shown->getCloseButton());
    EXPECT_FALSE(shown->getCloseButton()->isVisible());
    // The second tap falls inside the shrinking. Had it started the closing again, the card would
    // not be back after the 0.25 s that follow.
    advanceSeconds(0.2);
    tapOn(enlarged);
    EXPECT_FALSE(card->isVisible()) << "the card shows again only once the popup has shrunk";
    advanceSeconds(0.25);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(page->getChildrenCount(), 1u) << "the enlarged card is gone";
}

// Without a close callback the popup shrinks back and goes, nothing else.
TEST_F(SuperCardTest, TheEnlargedCardClosesWithoutACallback) {
    // The close button's pictures are left out here, which is what gives a popup without that
    // button.
    installCardPictures();
    qx::Scene* scene = runScene();
    SuperCard* card = SuperCard::createWithCardName(kCard, true);
    card->setPosition(qx::Vec2(120.f, 90.f));
    scene->addChild(card);
    SuperCardDisplayLayer* shown = SuperCardDisplayLayer::superCardDisplayLayerWithSuperCard(card);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCloseButton(), nullptr) << "no close button picture: the card itself closes it";
    scene->addChild(shown);
    // The popup takes itself off the scene when it closes. This reference keeps it alive for the
    // checks after that, until the release at the end.
    shown->retain();
    // The growth has to be over before the tap, since a tap during it is ignored.
    advanceSeconds(0.5);
    tapOn(shown->getEnlargedCard());
    advanceSeconds(0.5);
    EXPECT_EQ(shown->getEnlargedCard()->getPosition(), qx::Vec2(120.f, 90.f));
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_TRUE(card->isVisible());
    shown->release();
}

}  // namespace
