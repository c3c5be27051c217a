// The Valentine gallery: the items held in their own pictures (disabled) and the others as shadows, at their
// places; the information popup on the first visits only; the completion popup while the collection is
// complete and unpaid, whose collect or close pays the reward once, stored with its flag; the machine's
// back-only form and its back callback; the way to the Valentine machine with promotions off.

#include <gtest/gtest.h>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "events/GalleryFixture.h"
#include "events/ValentineGallery.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "store/promotions/PromotionsManager.h"
#include "support/ScreenPictures.h"

namespace {

using gallerytest::Listener;

class ValentineGalleryTest : public gallerytest::GalleryFixture {
protected:
    void SetUp() override {
        gallerytest::GalleryFixture::SetUp();
        AppSettings::resetCollection(ValentineGallery::kCollectionTag);
        AppSettings::setDidEnterValentineGallery(true);
        AppSettings::setDidGetValentineReward(false);
    }

    static void hold(const std::vector<int>& items) {
        Collection* collection = Collections::getCollectionByTag(ValentineGallery::kCollectionTag);
        ASSERT_NE(collection, nullptr);
        for (int k : items) collection->addItemToCollection(ValentineGallery::itemTag(k));
    }
    static void holdAll() { hold({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }

    ValentineGallery* openGallery() {
        ValentineGallery* gallery = ValentineGallery::create();
        if (gallery) parent()->addChild(gallery);
        return gallery;
    }
};

// A held item is disabled (its own picture shows), an item not held enabled (its shadow); each stands at its
// offset from the centre in units of item 01's size.
TEST_F(ValentineGalleryTest, TheItemsShowWhatIsHeld) {
    const struct {
        const char* name;
        std::vector<int> held;
    } cases[] = {{"none", {}}, {"first and fifth", {1, 5}}, {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    const float offsets[10][2] = {{-1.75f, 0.7f}, {-0.875f, 0.8f}, {-0.025f, 0.9f}, {0.9f, 0.8f},   {1.825f, 0.7f},
                                  {-0.9f, 0.f},   {0.f, 0.f},      {0.925f, 0.f},   {-0.45f, -1.f}, {0.425f, -1.f}};
    AppSettings::setDidGetValentineReward(true);  // no completion popup over the full collection
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(ValentineGallery::kCollectionTag);
        hold(c.held);
        ValentineGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        ASSERT_EQ(gallery->getItems().size(), 10u);
        const qx::Size size = gallery->getContentSize();
        const qx::Size unit = gallery->getItems()[0]->getContentSize();
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE(k);
            qx::MenuItem* item = gallery->getItems()[k - 1];
            ASSERT_NE(item, nullptr);
            const bool held = std::find(c.held.begin(), c.held.end(), k) != c.held.end();
            EXPECT_EQ(item->isEnabled(), !held);
            EXPECT_EQ(item->getTag(), k);
            EXPECT_FLOAT_EQ(item->getPositionX(), size.width / 2.f + offsets[k - 1][0] * unit.width);
            EXPECT_FLOAT_EQ(item->getPositionY(), size.height / 2.f + offsets[k - 1][1] * unit.height);
        }
        EXPECT_FALSE(gallery->isInfoPopupOpen());
        EXPECT_FALSE(gallery->isCompletionPopupOpen());
        gallery->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(ValentineGallery::itemTag(7), "valentineCollectionItem07");
    EXPECT_EQ(ValentineGallery::itemTag(10), "valentineCollectionItem10");
}

// The first visit opens the information popup; once it is closed (0.2 s after the press) the flag is stored
// and later visits open none. A second opening while it is up only clicks.
TEST_F(ValentineGalleryTest, TheInformationPopupOpensUntilClosedOnce) {
    AppSettings::setDidEnterValentineGallery(false);
    ValentineGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(gallery->isInfoPopupOpen());
    EXPECT_EQ(clicks(), 1u);
    const size_t children = gallery->getChildrenCount();
    gallery->getInfoButton()->activate();
    EXPECT_EQ(clicks(), 2u);
    EXPECT_EQ(gallery->getChildrenCount(), children) << "no second popup";
    advanceSeconds(0.3);

    ASSERT_NE(gallery->getInfoCloseButton(), nullptr);
    gallery->getInfoCloseButton()->activate();
    EXPECT_FALSE(gallery->getInfoCloseButton()->isEnabled());
    EXPECT_FALSE(AppSettings::getDidEnterValentineGallery()) << "stored when the popup has gone";
    advanceSeconds(0.25);
    EXPECT_FALSE(gallery->isInfoPopupOpen());
    EXPECT_TRUE(AppSettings::getDidEnterValentineGallery());
    gallery->removeFromParentAndCleanup(true);

    ValentineGallery* again = openGallery();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isInfoPopupOpen());
}

// The gallery opens with the pictures it declares, and holds its information popup's decoded while it is open:
// the info button of a later visit decodes nothing in its frame, however long the gallery has been up.
TEST_F(ValentineGalleryTest, TheInfoButtonDecodesNothingInItsFrame) {
    for (const bool firstVisit : {true, false}) {
        SCOPED_TRACE(firstVisit ? "first visit" : "a later visit");
        AppSettings::setDidEnterValentineGallery(!firstVisit);
        const std::vector<std::string> declared = ValentineGallery::pictures();
        ValentineGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(qxtest::undeclaredPictures(gallery, declared), std::vector<std::string>());
        gallery->removeFromParentAndCleanup(true);
    }
    ValentineGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    ASSERT_FALSE(gallery->isInfoPopupOpen());
    advance();
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    gallery->getInfoButton()->activate();
    ASSERT_TRUE(gallery->isInfoPopupOpen());
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    std::vector<std::string> declared = ValentineGallery::pictures();
    const std::vector<std::string> info = ValentineGallery::infoPopupPictures();
    declared.insert(declared.end(), info.begin(), info.end());
    EXPECT_EQ(qxtest::undeclaredPictures(gallery, declared), std::vector<std::string>());
}

// A complete, unpaid collection opens the completion popup (not the information popup, whatever the flag
// says); collect or close pays the reward once, stored with its flag, and the popup goes after the balance
// display; the next visit opens no completion popup.
TEST_F(ValentineGalleryTest, TheCompletionRewardIsPaidOnceByEitherButton) {
    g_nLevel = 7;
    const int reward = ValentineGallery::collectionCompleteWin();
    EXPECT_EQ(reward, 7 * 10000);
    for (bool viaCollect : {true, false}) {
        SCOPED_TRACE(viaCollect ? "collect" : "close");
        AppSettings::setDidGetValentineReward(false);
        AppSettings::setDidEnterValentineGallery(false);
        AppSettings::resetCollection(ValentineGallery::kCollectionTag);
        holdAll();
        ASSERT_TRUE(ValentineGallery::hasFinishedCollection());
        ValentineGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->isCompletionPopupOpen());
        EXPECT_FALSE(gallery->isInfoPopupOpen());
        EXPECT_EQ(gallery->getReward(), reward);
        ASSERT_NE(gallery->getRewardLabel(), nullptr);
        EXPECT_EQ(gallery->getRewardLabel()->getString(), "70,000");
        EXPECT_TRUE(logged("AnalyticX::reportQXEvent - parameters: parameters={\"reward\":70000}"));
        EXPECT_GE(played(qx::AudioEventKind::PLAY_EFFECT, ValentineGallery::kCompleteSound), 1u);

        const double before = g_rMyBalance;
        qx::MenuItem* button = viaCollect ? gallery->getCollectButton() : gallery->getFinishedCloseButton();
        ASSERT_NE(button, nullptr);
        advanceSeconds(0.3);
        button->activate();
        gallery->collectRewardCollectFinishedPopup();
        EXPECT_EQ(g_rMyBalance, before + reward);
        EXPECT_TRUE(AppSettings::getDidGetValentineReward());
        qxtest::expectWalletStored();
        EXPECT_TRUE(gallery->isCompletionPopupOpen()) << "until the balance display closes";
        // The balance display: 0.6 s up, 3 s counting, 2 s of pulse and 0.5 s down; then 0.2 s to close.
        advanceSeconds(5.5);
        EXPECT_TRUE(gallery->isCompletionPopupOpen());
        const size_t music = played(qx::AudioEventKind::PLAY_MUSIC, ValentineGallery::kMusic);
        advanceSeconds(1.5);
        EXPECT_FALSE(gallery->isCompletionPopupOpen());
        EXPECT_EQ(played(qx::AudioEventKind::PLAY_MUSIC, ValentineGallery::kMusic), music + 1) << "the music again";
        EXPECT_EQ(g_rMyBalance, before + reward);
        gallery->removeFromParentAndCleanup(true);
    }

    const double paid = g_rMyBalance;
    ValentineGallery* again = openGallery();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isCompletionPopupOpen());
    EXPECT_TRUE(again->isInfoPopupOpen()) << "the information popup was never closed";
    EXPECT_EQ(g_rMyBalance, paid);
}

// Opened from the machine: only back, at (0.5 W, 0.1 H); back stops the gallery's music, plays the lobby's,
// closes and calls the machine's callback once. The machine that cannot be entered gives the same row.
TEST_F(ValentineGalleryTest, TheBackOnlyFormCallsTheMachineBackOnce) {
    for (bool fromMachine : {true, false}) {
        SCOPED_TRACE(fromMachine ? "from the machine" : "machine locked");
        allowMachine(ValentineGallery::kMachine, fromMachine);
        ValentineGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        const qx::Size size = gallery->getContentSize();
        qx::MenuItem* play = gallery->getPlayMachineButton();
        qx::MenuItem* back = gallery->getBackButton();
        ASSERT_NE(play, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(play->isVisible(), fromMachine);
        Listener listener;
        if (fromMachine) {
            EXPECT_FLOAT_EQ(back->getPositionX(), 0.3f * size.width);
            gallery->showOnlyBackButton();
            gallery->registerOnBackPressedCallback(&listener, callfunc_selector(Listener::onBack));
        }
        EXPECT_FALSE(play->isVisible());
        EXPECT_FALSE(play->isEnabled());
        EXPECT_FLOAT_EQ(back->getPositionX(), 0.5f * size.width);
        EXPECT_FLOAT_EQ(back->getPositionY(), 0.1f * size.height);
        gallery->retain();
        back->activate();
        gallery->onBackPressed();
        EXPECT_EQ(listener.backs, fromMachine ? 1 : 0);
        EXPECT_EQ(gallery->getParent(), nullptr);
        gallery->release();
    }
    EXPECT_GE(played(qx::AudioEventKind::PLAY_MUSIC, ValentineGallery::kMusic), 2u);
}

// Play turns promotions off, asks to open the Valentine machine and closes the gallery.
TEST_F(ValentineGalleryTest, PlayLeadsToTheValentineMachineWithPromotionsOff) {
    PromotionsManager::getPromotionsManager()->enableDisplay();
    ValentineGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    gallery->retain();
    gallery->onPlayMachine();
    gallery->onPlayMachine();
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_EQ(logCount("user clicked open theme: valentine"), 1u);
    EXPECT_EQ(gallery->getParent(), nullptr);
    gallery->release();
}

}  // namespace
