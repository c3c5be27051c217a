// The World Cup cup gallery: the won cups at their fixed places (nothing where a cup is not won), the
// information screen on top for a player without a cup, the buttons by the machine-entry rule and the
// machine's back-only form, the listeners called once, and the hidden start-over that takes the cups back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "events/GalleryFixture.h"
#include "events/WorldCupGallery.h"
#include "events/WorldCupInfo.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"

namespace {

using gallerytest::childOf;
using gallerytest::Listener;

class WorldCupGalleryTest : public gallerytest::GalleryFixture {
protected:
    void SetUp() override {
        gallerytest::GalleryFixture::SetUp();
        AppSettings::resetCollection(WorldCupGallery::kCollectionTag);
    }

    static void win(const std::vector<std::string>& cups) {
        Collection* collection = Collections::getCollectionByTag(WorldCupGallery::kCollectionTag);
        ASSERT_NE(collection, nullptr);
        for (const std::string& cup : cups) collection->addItemToCollection(cup);
    }

    WorldCupGallery* openGallery() {
        WorldCupGallery* gallery = WorldCupGallery::create();
        if (gallery) parent()->addChild(gallery);
        return gallery;
    }
};

// Each won cup stands on its place (bottom centre), lower row first; "cup_global" stands at W/2 + 180, not 170;
// the others leave their places empty. Without a cup the information screen opens at once, with its click.
TEST_F(WorldCupGalleryTest, TheWonCupsStandAtTheirPlaces) {
    const struct {
        const char* name;
        std::vector<std::string> won;
        float globalX;  // offset of "cup_global" from W/2, when shown
    } cases[] = {
        {"none", {}, 0.f},
        {"global only", {"cup_global"}, 180.f},
        {"first and last", {"cup_bronze", "cup_vellora"}, 0.f},
        {"all", Collections::getCollectionItemsList(WorldCupGallery::kCollectionTag), 180.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(WorldCupGallery::kCollectionTag);
        win(c.won);
        const size_t clicksBefore = clicks();
        WorldCupGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        const qx::Size size = gallery->getContentSize();
        const std::vector<std::string>& tags = gallery->getCupTags();
        ASSERT_EQ(tags.size(), 10u);
        EXPECT_EQ(tags[8], "cup_global");
        ASSERT_EQ(gallery->getCups().size(), 10u);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(tags[i]);
            const bool won = std::find(c.won.begin(), c.won.end(), tags[i]) != c.won.end();
            qx::Sprite* cup = gallery->getCups()[i];
            ASSERT_EQ(cup != nullptr, won);
            if (!won) continue;
            EXPECT_TRUE(gallerytest::shows(cup, Tools::imageNameForName(WorldCupGallery::kCupsFolder + tags[i])));
            EXPECT_EQ(cup->getAnchorPoint(), qx::Vec2(0.5f, 0.f));
            EXPECT_NEAR(cup->getPositionY(), i < 5 ? 0.277f * size.height : 0.63f * size.height, 0.01f);
            if (i == 8) {
                EXPECT_FLOAT_EQ(cup->getPositionX(), size.width / 2.f + c.globalX);
            }
        }
        if (c.won.size() == 1) {
            EXPECT_FLOAT_EQ(WorldCupGallery::cupPosition(3, size).x, size.width / 2.f + 170.f);
        }
        const bool empty = c.won.empty();
        EXPECT_EQ(childOf<WorldCupInfo>(gallery) != nullptr, empty);
        EXPECT_EQ(qxtest::undeclaredPictures(gallery, WorldCupGallery::pictures()), std::vector<std::string>());
        EXPECT_EQ(clicks(), clicksBefore + (empty ? 1u : 0u));
        gallery->removeFromParentAndCleanup(true);
    }
    EXPECT_FLOAT_EQ(WorldCupGallery::cupPosition(0, qx::Size(1000.f, 600.f)).x, 500.f - 340.f);
    EXPECT_FLOAT_EQ(WorldCupGallery::cupPosition(4, qx::Size(1000.f, 600.f)).x, 500.f + 350.f);
}

// The buttons' row and the two forms of it: the machine that cannot be entered (play hidden, back at half the
// background's width) and the one the machine opens (only back, at W/2).
TEST_F(WorldCupGalleryTest, TheButtonsFollowTheEntryRuleAndTheBackOnlyForm) {
    win({"cup_bronze"});
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        allowMachine(WorldCupGallery::kMachine, allowed);
        WorldCupGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        const qx::Size size = gallery->getContentSize();
        qx::MenuItem* play = gallery->getPlayMachineButton();
        qx::MenuItem* back = gallery->getBackButton();
        ASSERT_NE(play, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(play->getTag(), WorldCupGallery::kContinueTag);
        EXPECT_EQ(back->getTag(), WorldCupGallery::kBackTag);
        const qx::Size p = play->getContentSize();
        EXPECT_FLOAT_EQ(play->getPositionX(), 0.8f * size.width - p.width / 2.f);
        EXPECT_FLOAT_EQ(play->getPositionY(), 0.125f * size.height - p.height / 2.f);
        EXPECT_EQ(play->isVisible(), allowed);
        EXPECT_EQ(play->isEnabled(), allowed);
        const float expectedBack =
            allowed ? play->getPositionX() - p.width / 2.f - 0.1f * size.width - back->getContentSize().width / 2.f
                    : gallery->getBackground()->getContentSize().width / 2.f;
        EXPECT_FLOAT_EQ(back->getPositionX(), expectedBack);
        EXPECT_FLOAT_EQ(back->getPositionY(), play->getPositionY());
        EXPECT_FALSE(gallery->getResetButton()->isVisible());

        gallery->showOnlyBackButton();
        EXPECT_FALSE(play->isVisible());
        EXPECT_FLOAT_EQ(back->getPositionX(), size.width / 2.f);
        EXPECT_FLOAT_EQ(back->getPositionY(), play->getPositionY());
        gallery->removeFromParentAndCleanup(true);
    }
}

// Play reports itself, clicks, calls the continue listener once and closes; back the back listener; without a
// listener (the machine's trophy button) back only closes. The start-over takes the cups back, calling nothing.
TEST_F(WorldCupGalleryTest, TheListenersAreCalledOnceAndStartOverTakesTheCupsBack) {
    win({"cup_bronze"});
    const struct {
        bool play;
        bool withListeners;
        int continues;
        int backs;
    } cases[] = {{true, true, 1, 0}, {false, true, 0, 1}, {false, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.play << c.withListeners);
        WorldCupGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        Listener listener;
        if (c.withListeners) {
            gallery->registerListenerOnContinue(&listener, callfunc_selector(Listener::onContinue));
            gallery->registerListenerOnBack(&listener, callfunc_selector(Listener::onBack));
        }
        EXPECT_EQ(gallery->hasContinueListener(), c.withListeners);
        const size_t before = clicks();
        gallery->retain();
        if (c.play) {
            gallery->onPlayMachine();
        } else {
            gallery->getBackButton()->activate();
        }
        gallery->onBack();
        gallery->onPlayMachine();
        EXPECT_EQ(listener.continues, c.continues);
        EXPECT_EQ(listener.backs, c.backs);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(gallery->getParent(), nullptr);
        gallery->release();
    }

    WorldCupGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    Listener listener;
    gallery->registerListenerOnBack(&listener, callfunc_selector(Listener::onBack));
    gallery->onReset();
    EXPECT_EQ(listener.backs, 0);
    EXPECT_EQ(parent()->getChildrenCount(), 0u);
    EXPECT_TRUE(Collections::getCollectionByTag(WorldCupGallery::kCollectionTag)->isCollectionEmpty());
}

// The information button clicks and opens the information screen; its OK clicks and closes it, and stands
// half its height above the background's bottom edge.
TEST_F(WorldCupGalleryTest, TheInformationScreenOpensAndClosesWithAClick) {
    win({"cup_gold"});
    WorldCupGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(childOf<WorldCupInfo>(gallery), nullptr);
    gallery->getInfoButton()->activate();
    EXPECT_EQ(childOf<WorldCupInfo>(gallery), nullptr) << "built the frame after, its pictures decoded ahead";
    advance();
    WorldCupInfo* info = childOf<WorldCupInfo>(gallery);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(info, WorldCupInfo::pictures()), std::vector<std::string>());
    EXPECT_EQ(clicks(), 1u);
    qx::MenuItem* ok = info->getOKButton();
    ASSERT_NE(ok, nullptr);
    const qx::Sprite* bg = info->getBackground();
    EXPECT_FLOAT_EQ(ok->getPositionX(), bg->getPositionX());
    EXPECT_FLOAT_EQ(ok->getPositionY(),
                    bg->getPositionY() - bg->getContentSize().height / 2.f + ok->getContentSize().height / 2.f);
    ok->activate();
    EXPECT_EQ(childOf<WorldCupInfo>(gallery), nullptr);
    EXPECT_EQ(clicks(), 2u);
    EXPECT_EQ(gallery->getParent(), parent()) << "the gallery stays";
}

}  // namespace
