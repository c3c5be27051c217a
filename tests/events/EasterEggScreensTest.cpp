// The Easter egg-hunt screens: the gallery lays the ten eggs out from the won list (titled colour or a
// raised shadow with a tap target), opens its information screen for a player with no egg, places its buttons
// by the machine-entry rule and calls its listeners once; the start-over empties the hunt; the egg-collected
// screen shows the won theme's egg; the completion screen pays its prize once, at the press, and stays until
// its last coin lands. Their call back into the board machine is covered with the machine (tests/machines).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "events/EasterEggHuntingIntro.h"
#include "events/GalleryFixture.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/EasterEggCollectedScreen.h"
#include "machines/hosts/EasterEggCollectionCompleted.h"
#include "machines/hosts/EasterEggGallery.h"
#include "machines/hosts/EasterEggGalleryInfo.h"
#include "machines/hosts/EasterEggScreens.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystem.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

using gallerytest::childOf;
using gallerytest::Listener;

class EasterEggScreensTest : public gallerytest::GalleryFixture {
protected:
    void SetUp() override {
        gallerytest::GalleryFixture::SetUp();
        AppSettings::resetCollection("easterThemesWon");
        AppSettings::resetCollection("easterThemesEntered");
        AppSettings::setEasterEggHuntingCompleted(false);
    }

    static void allowEaster(bool allowed) { allowMachine("easter", allowed); }

    // A gallery added to the test's parent.
    EasterEggGallery* openGallery() {
        EasterEggGallery* gallery = EasterEggGallery::create();
        if (gallery) parent()->addChild(gallery);
        return gallery;
    }
};

// Won eggs show their titled picture at the row's height, the others their shadow raised by a 35th of the
// background with a tap target on it; the first five themes form the lower row. A player without an egg
// finds the information screen on top.
TEST_F(EasterEggScreensTest, TheGalleryLaysTheEggsOutFromTheWonThemes) {
    const std::vector<std::string> themes = AppSettings::getEasterEggThemesAll();
    ASSERT_EQ(themes.size(), 10u);
    const struct {
        const char* name;
        std::vector<std::string> won;
    } cases[] = {{"none", {}}, {"two", {"casino", "jungle"}}, {"all", themes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection("easterThemesWon");
        for (const std::string& tag : c.won) AppSettings::setWonEggOnTheme(tag);
        EasterEggGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        const qx::Size size = gallery->getContentSize();
        const float lift = gallery->getBackground()->getContentSize().height / 35.f;
        ASSERT_EQ(gallery->getEggs().size(), 10u);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(themes[i]);
            const bool won = std::find(c.won.begin(), c.won.end(), themes[i]) != c.won.end();
            EXPECT_EQ(gallery->isEggShownFound(i), won);
            qx::Sprite* egg = gallery->getEggs()[i];
            ASSERT_NE(egg, nullptr);
            const std::string picture =
                won ? EasterEggScreens::titledEggImageName(i + 1) : EasterEggScreens::shadowEggImageName(i + 1);
            EXPECT_TRUE(gallerytest::shows(egg, picture));
            EXPECT_FLOAT_EQ(egg->getPositionX(), size.width / 4.5f + size.width / 7.f * static_cast<float>(i % 5));
            EXPECT_FLOAT_EQ(egg->getPositionY(),
                            size.height / 3.2f * static_cast<float>(i / 5) + size.height / 3.2f + (won ? 0.f : lift));
            qx::MenuItem* target = gallery->getEggTapTargets()[i];
            if (won) {
                EXPECT_EQ(target, nullptr);
            } else {
                ASSERT_NE(target, nullptr);
                EXPECT_EQ(target->getTag(), i);
                EXPECT_EQ(target->getPosition(), egg->getPosition());
                EXPECT_EQ(target->getContentSize(), egg->getContentSize());
                target->activate();  // does nothing
            }
        }
        EXPECT_EQ(childOf<EasterEggGalleryInfo>(gallery) != nullptr, c.won.empty());
        EXPECT_EQ(gallery->getParent(), parent()) << "a tap on a shadow keeps the gallery";
        gallery->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(clicks(), 0u) << "the information screen that opens by itself plays no click";
}

// Back and play click, call their own listener only, once, and close; the start-over button stays hidden at
// the right end of the row.
TEST_F(EasterEggScreensTest, TheButtonsCallTheirListenerOnceAndClose) {
    AppSettings::setWonEggOnTheme("casino");
    allowEaster(true);
    const struct {
        bool play;
        int continues;
        int backs;
    } cases[] = {{true, 1, 0}, {false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play ? "play" : "back");
        EasterEggGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        Listener listener;
        gallery->registerListenerOnContinue(&listener, callfunc_selector(Listener::onContinue));
        gallery->registerListenerOnBack(&listener, callfunc_selector(Listener::onBack));
        qx::MenuItem* play = gallery->getPlayMachineButton();
        qx::MenuItem* back = gallery->getBackButton();
        ASSERT_NE(play, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(play->isVisible());
        EXPECT_FLOAT_EQ(back->getPositionX(),
                        play->getPositionX() - play->getContentSize().width / 2.f - back->getContentSize().width);
        EXPECT_FLOAT_EQ(back->getPositionY(), play->getPositionY());
        ASSERT_NE(gallery->getResetButton(), nullptr);
        EXPECT_FALSE(gallery->getResetButton()->isVisible());
        EXPECT_GT(gallery->getResetButton()->getPositionX(), play->getPositionX());
        EXPECT_LT(gallery->getInfoButton()->getPositionX(), back->getPositionX());

        const size_t before = clicks();
        gallery->retain();
        (c.play ? play : back)->activate();
        gallery->onBack();
        gallery->onPlayMachine();
        EXPECT_EQ(listener.continues, c.continues);
        EXPECT_EQ(listener.backs, c.backs);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(gallery->getParent(), nullptr);
        gallery->release();
    }

    // Without listeners the buttons only close the gallery.
    EasterEggGallery* bare = openGallery();
    ASSERT_NE(bare, nullptr);
    bare->onPlayMachine();
    EXPECT_EQ(parent()->getChildrenCount(), 0u);
}

// The play button follows the machine-entry rule and the board machine's call; back then stands at half the
// background's width.
TEST_F(EasterEggScreensTest, ThePlayButtonHidesWhenTheMachineCannotBeEntered) {
    AppSettings::setWonEggOnTheme("casino");
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        allowEaster(allowed);
        EasterEggGallery* gallery = openGallery();
        ASSERT_NE(gallery, nullptr);
        qx::MenuItem* play = gallery->getPlayMachineButton();
        qx::MenuItem* back = gallery->getBackButton();
        const float row = back->getPositionY();
        const float middle = gallery->getBackground()->getContentSize().width / 2.f;
        EXPECT_EQ(play->isVisible(), allowed);
        EXPECT_EQ(play->isEnabled(), allowed);
        if (!allowed) {
            EXPECT_FLOAT_EQ(back->getPositionX(), middle);
        }
        gallery->showToMachineButton(false);
        EXPECT_FALSE(play->isVisible());
        EXPECT_FALSE(play->isEnabled());
        EXPECT_FLOAT_EQ(back->getPositionX(), middle);
        EXPECT_FLOAT_EQ(back->getPositionY(), row);
        gallery->showToMachineButton(true);
        EXPECT_TRUE(play->isVisible());
        EXPECT_TRUE(play->isEnabled());
        EXPECT_FLOAT_EQ(back->getPositionX(),
                        play->getPositionX() - play->getContentSize().width / 2.f - back->getContentSize().width);
        gallery->removeFromParentAndCleanup(true);
    }
}

// Start-over empties the won and entered lists and the completed flag and closes, calling no listener; the
// information button opens the information screen (no click), whose button closes it.
TEST_F(EasterEggScreensTest, StartOverEmptiesTheHuntAndInfoOpensTheExplanation) {
    for (const std::string& tag : AppSettings::getEasterEggThemesAll()) {
        AppSettings::setWonEggOnTheme(tag);
        AppSettings::setEnteredEasterTheme(tag);
    }
    AppSettings::setEasterEggHuntingCompleted(true);
    EasterEggGallery* gallery = openGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(childOf<EasterEggGalleryInfo>(gallery), nullptr);
    gallery->getInfoButton()->activate();
    EasterEggGalleryInfo* info = childOf<EasterEggGalleryInfo>(gallery);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(clicks(), 0u);
    const qx::Sprite* bg = info->getBackground();
    qx::MenuItem* close = info->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FLOAT_EQ(close->getPositionX(), bg->getPositionX());
    EXPECT_FLOAT_EQ(close->getPositionY(),
                    bg->getPositionY() - bg->getContentSize().height / 2.f + close->getContentSize().height);
    close->activate();
    EXPECT_EQ(childOf<EasterEggGalleryInfo>(gallery), nullptr);

    Listener listener;
    gallery->registerListenerOnBack(&listener, callfunc_selector(Listener::onBack));
    gallery->registerListenerOnContinue(&listener, callfunc_selector(Listener::onContinue));
    gallery->getResetButton()->activate();
    EXPECT_TRUE(AppSettings::getEasterEggThemesWon().empty());
    EXPECT_TRUE(AppSettings::getEasterEggThemesEntered().empty());
    EXPECT_FALSE(AppSettings::getEasterEggHuntingCompleted());
    EXPECT_EQ(listener.backs + listener.continues, 0);
    EXPECT_EQ(parent()->getChildrenCount(), 0u);
}

// The egg-collected screen shows the won theme's egg (egg 1 for a tag outside the hunt) in its box and closes
// once.
TEST_F(EasterEggScreensTest, TheCollectedScreenShowsTheWonThemesEgg) {
    const struct {
        const char* tag;
        int egg;
    } cases[] = {{"casino", 1}, {"jungle", 3}, {"rich", 10}, {"no_such_machine", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EasterEggCollectedScreen* screen = EasterEggCollectedScreen::create(c.tag);
        ASSERT_NE(screen, nullptr);
        parent()->addChild(screen);
        qx::Sprite* box = screen->getBox();
        qx::Sprite* egg = screen->getEgg();
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->getParent(), box);
        EXPECT_EQ(AppSettings::getEasterStageIndex(c.tag), c.egg);
        EXPECT_FLOAT_EQ(egg->getPositionY(), box->getContentSize().height / 2.25f);
        qx::MenuItem* button = screen->getCloseButton();
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->getPositionY(), box->getPositionY() - box->getContentSize().height / 2.f +
                                                    button->getContentSize().height / 1.2f);
        screen->retain();
        button->activate();
        screen->onClose();
        EXPECT_TRUE(screen->isClosed());
        EXPECT_EQ(screen->getParent(), nullptr);
        screen->release();
    }
}

// At level 12 the prize is 60,000 coins: paid and stored at the first press, with its label; a second press
// pays nothing and shoots no second volley; the screen goes once its 30th coin has landed.
TEST_F(EasterEggScreensTest, TheCompletionScreenPaysOnceAndStaysUntilItsLastCoin) {
    g_nLevel = 12;
    // Owed as the board machine owes it, in the commit that completes the hunt.
    EasterEggCollectionCompleted::owePrize();
    qx::KeyValueStore::getInstance()->flush();
    EasterEggCollectionCompleted* screen = EasterEggCollectionCompleted::create();
    ASSERT_NE(screen, nullptr);
    parent()->addChild(screen);
    EXPECT_EQ(screen->getEggs().size(), 10u);
    // Each firework seen is held until the count, so that a later one cannot take a finished one's address.
    std::set<qx::Node*> fireworks;
    for (int frame = 0; frame < 90; ++frame) {
        for (qx::Node* child : screen->getChildren()) {
            if (dynamic_cast<qx::ParticleSystem*>(child) && fireworks.insert(child).second) child->retain();
        }
        advance();
    }
    EXPECT_EQ(fireworks.size(), 3u) << "top left, top right and the collect button, 2/3 s apart";
    for (qx::Node* firework : fireworks) firework->release();

    const double before = g_rMyBalance;
    const size_t childrenBefore = screen->getChildrenCount();
    screen->getCollectButton()->activate();
    EXPECT_EQ(g_rMyBalance, before + 60000.0);
    qxtest::expectWalletStored();
    qx::LabelBMFont* label = childOf<qx::LabelBMFont>(screen);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+60,000");
    EXPECT_EQ(label->getZOrder(), 100);
    const size_t afterFirst = screen->getChildrenCount();
    EXPECT_GE(afterFirst, childrenBefore + 1 + EasterEggCollectionCompleted::kCoins);
    screen->onOK();
    EXPECT_EQ(g_rMyBalance, before + 60000.0) << "paid once";
    EXPECT_TRUE(OwedPrizes::owed().empty());
    EXPECT_EQ(screen->getChildrenCount(), afterFirst) << "one volley of coins";

    // The last coin leaves 2.9 s after the press and flies at most 1 s.
    advanceSeconds(2.8);
    EXPECT_EQ(screen->getParent(), parent());
    advanceSeconds(1.3);
    EXPECT_EQ(parent()->getChildrenCount(), 0u);
    EXPECT_GT(played(qx::AudioEventKind::PLAY_EFFECT, EasterEggCollectionCompleted::kCoinSound), 0u);
    EXPECT_EQ(g_rMyBalance, before + 60000.0);
}

// The hunting intro shows the open machine's shadow egg; both its buttons close it.
TEST_F(EasterEggScreensTest, TheHuntingIntroShowsTheOpenMachinesShadowAndCloses) {
    g_sCurrentTheme = "pirates";
    for (bool viaPlay : {true, false}) {
        EasterEggHuntingIntro* intro = EasterEggHuntingIntro::create();
        ASSERT_NE(intro, nullptr);
        parent()->addChild(intro);
        ASSERT_NE(intro->getShadowEgg(), nullptr);
        EXPECT_EQ(intro->getShadowEgg()->getParent(), intro->getBox());
        ASSERT_NE(intro->getPlayButton(), nullptr);
        ASSERT_NE(intro->getCloseButton(), nullptr);
        (viaPlay ? intro->getPlayButton() : intro->getCloseButton())->activate();
        EXPECT_EQ(parent()->getChildrenCount(), 0u);
    }
    EXPECT_EQ(clicks(), 0u);
}

}  // namespace
