// The workshop's gift popup: the collect sequence on the engine's clock (the three items, the one credit when
// the coin pile arrives at 8.2 s, the balance popup counting from 6.0 s, the fade and the opener's call at
// about 11 s), the curve of a shot bending towards its destination, the appearance sounds in order, and a
// machine without the popup's pictures still paying once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "events/christmas/ChristmasGiftSendLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"
#include "tools/Tools.h"

namespace {

using Popup = ChristmasGiftSendLayer;

// The workshop's side: it removes the popup when called, as the machine does.
class Opener : public qx::Node {
public:
    static Opener* create() { return qx::createWith(new (std::nothrow) Opener()); }
    void onCompletion() {
        ++completions;
        if (popup) popup->removeFromParentAndCleanup(true);
        popup = nullptr;
    }
    Popup* popup = nullptr;
    int completions = 0;
};

class ChristmasGiftSendTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage(g_sCurrentTheme);
        opener = Opener::create();
        scene->addChild(opener);
    }
    Popup* open(int64_t coins, const qx::Vec2& menuPoint = {100.f, 600.f},
                const qx::Vec2& balancePoint = {900.f, 600.f}) {
        Popup* popup = Popup::create(coins, "ChristmasHomeOrnament07", menuPoint, balancePoint, opener,
                                     callfunc_selector(Opener::onCompletion));
        EXPECT_NE(popup, nullptr);
        opener->popup = popup;
        if (popup) opener->addChild(popup, 28);
        return popup;
    }
    // Seconds on the clock, from the last call.
    void until(double& clock, double at) {
        advanceSeconds(at - clock);
        clock = at;
    }
    std::vector<std::string> labelTexts(Popup* popup) const {
        std::vector<std::string> texts;
        if (!popup->getGiftBox()) return texts;
        for (qx::Node* child : popup->getGiftBox()->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
    static BalanceTool* balancePopup(Popup* popup) {
        for (qx::Node* child : popup->getChildren()) {
            if (auto* tool = dynamic_cast<BalanceTool*>(child)) return tool;
        }
        return nullptr;
    }
    std::vector<std::string> appearanceSounds() const {
        std::vector<std::string> sounds;
        for (const qx::AudioEvent& event : audioRecord()) {
            const size_t at = event.path.find("cm_send_gift_screen_item_appears_");
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && at != std::string::npos) {
                sounds.push_back(event.path.substr(at));
            }
        }
        return sounds;
    }

    qx::Scene* scene = nullptr;
    Opener* opener = nullptr;
};

TEST_F(ChristmasGiftSendTest, TheCoinsArriveOnceWithTheirPileAndTheOpenerIsCalledAfterTheFade) {
    Popup* popup = open(1234567);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getSendCaption()->isVisible());
    advanceSeconds(1.0);  // the intro
    const double balance = g_rMyBalance;
    popup->getCollectButton()->activate();
    popup->onCollect();
    EXPECT_FALSE(popup->getCollectButton()->isVisible());
    ASSERT_NE(popup->getDisabledCollect(), nullptr);
    EXPECT_EQ(popup->getDisabledCollect()->getPosition(), popup->getCollectButton()->getPosition());

    struct Moment {
        double at;
        bool smallGiftFlying;
        bool ornamentFlying;
        bool coinPileFlying;
        bool paid;
        int counting;  // the balance popup is up (1) or not (0); -1 either: it closes after its 3 s
        int completions;
    };
    const Moment moments[] = {
        {1.9, false, false, false, false, 0, 0},  {2.1, true, false, false, false, 0, 0},
        {4.1, true, true, false, false, 0, 0},    {4.3, false, true, false, false, 0, 0},
        {6.1, false, true, true, false, 1, 0},    {6.3, false, false, true, false, 1, 0},
        {8.1, false, false, true, false, 1, 0},   {8.3, false, false, false, true, 1, 0},
        {10.9, false, false, false, true, -1, 0}, {11.1, false, false, false, true, -1, 1},
        {20.0, false, false, false, true, -1, 1},
    };
    double clock = 0.0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        until(clock, m.at);
        if (m.completions == 0) {
            ASSERT_EQ(opener->popup, popup);
            EXPECT_EQ(popup->getSmallGiftItem() != nullptr, m.smallGiftFlying);
            EXPECT_EQ(popup->getOrnamentItem() != nullptr, m.ornamentFlying);
            EXPECT_EQ(popup->getCoinPileItem() != nullptr, m.coinPileFlying);
            if (m.counting >= 0) {
                EXPECT_EQ(balancePopup(popup) != nullptr, m.counting == 1);
            }
            EXPECT_FALSE(AppSettings::getDidSendChristmasGiftFromstage()) << "stored when the popup closes";
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, m.paid ? balance + 1234567.0 : balance);
        EXPECT_EQ(opener->completions, m.completions);
    }
    EXPECT_EQ(opener->popup, nullptr);
    EXPECT_TRUE(AppSettings::getDidSendChristmasGiftFromstage()) << "although nothing was sent to anyone";
    qxtest::expectWalletStored();
    EXPECT_EQ(appearanceSounds(), (std::vector<std::string>{"cm_send_gift_screen_item_appears_1.mp3",
                                                            "cm_send_gift_screen_item_appears_2.mp3",
                                                            "cm_send_gift_screen_item_appears_3.mp3"}));
}

TEST_F(ChristmasGiftSendTest, EachItemCarriesItsCaptionAndTheCoinsAreWrittenWithCommas) {
    Popup* popup = open(1234567);
    popup->onCollect();
    advanceSeconds(6.1);
    const std::vector<std::string> texts = labelTexts(popup);
    for (const char* text : {"New gift for your tree!", "New ornament!", "1,234,567 Free Coins!"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
}

// Half-way along its curve an item has gone the way of its destination, left or right of the box.
TEST_F(ChristmasGiftSendTest, AShotBendsTowardsItsDestination) {
    struct Case {
        const char* name;
        float destinationX;
        bool left;
    };
    for (const Case& c : {Case{"menu left of the box", 80.f, true}, Case{"menu right of the box", 1060.f, false}}) {
        SCOPED_TRACE(c.name);
        Popup* popup = open(100, {c.destinationX, 600.f});
        popup->onCollect();
        advanceSeconds(2.0 + 1.0 + 0.3);  // the small gift's shot, a quarter into its curve
        qx::Sprite* item = popup->getSmallGiftItem();
        ASSERT_NE(item, nullptr);
        const float startX = 0.5f * popup->getGiftBox()->getBoundingBox().size.width;
        EXPECT_EQ(item->getPosition().x < startX, c.left) << item->getPosition().x;
        const qx::Vec2 control = Popup::secondControlPoint({10.f, 20.f}, {4.f, 6.f}, c.left);
        EXPECT_EQ(control, qx::Vec2(c.left ? 4.f : 16.f, 29.f));
        popup->removeFromParentAndCleanup(true);
        opener->popup = nullptr;
    }
}

// A machine whose package holds none of the popup's pictures: the sequence still runs, the coins arrive
// once and the opener is called.
TEST_F(ChristmasGiftSendTest, WithoutItsPicturesThePopupStillPaysOnceAndCloses) {
    g_sCurrentTheme = "casino";
    Popup* popup = open(500);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCollectButton(), nullptr);
    const double balance = g_rMyBalance;
    popup->onCollect();
    popup->onCollect();
    advanceSeconds(8.1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    advanceSeconds(0.2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0);
    advanceSeconds(3.0);
    EXPECT_EQ(opener->completions, 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0);
}

// The friend picker's entry: over the popup with the gift's ornament when the player is logged in, its
// close fading the popup out to the opener; without a login the popup fades out at once.
TEST_F(ChristmasGiftSendTest, TheFriendPickerOpensOverThePopupOnlyWhenLoggedIn) {
    for (bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn);
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [loggedIn](const std::vector<qx::JniValue>&) { return qx::JniValue(loggedIn); });
        const int completions = opener->completions;
        Popup* popup = open(10);
        popup->onConnectedToFB();
        ChristmasFacebookPicker* picker = nullptr;
        for (qx::Node* child : popup->getChildren()) {
            if (auto* found = dynamic_cast<ChristmasFacebookPicker*>(child)) picker = found;
        }
        EXPECT_EQ(picker != nullptr, loggedIn);
        if (picker) {
            EXPECT_EQ(picker->getZOrder(), Popup::kPickerZOrder);
            EXPECT_EQ(picker->getOrnament(), "ChristmasHomeOrnament07");
            picker->close();
        }
        advanceSeconds(2.1);
        EXPECT_EQ(opener->completions, completions + 1);
        EXPECT_EQ(opener->popup, nullptr);
    }
}

}  // namespace

namespace {

// The popup shows only the pictures it declares: its machine has those decoded on the workers while it is
// open, and the popup its gift's ornament from its opening on; none is decoded on the game thread from its
// opening to its coins' pile.
TEST_F(ChristmasGiftSendTest, ItShowsTheDeclaredPicturesAndWithThemInDecodesNone) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->preloadImages(Popup::pictures());
    textures->waitForAsyncLoads();
    advance();
    const uint64_t before = textures->decodesInPlace();
    Popup* popup = open(1000);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> declared = Popup::pictures();
    declared.push_back(Popup::ornamentPicture("ChristmasHomeOrnament07"));
    std::vector<std::string> undeclared;
    advance();
    popup->getCollectButton()->activate();
    // Up to the coins' pile, whose balance popup is another screen's.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        for (const std::string& picture : qxtest::undeclaredPictures(popup, declared)) undeclared.push_back(picture);
        advance();
    }
    EXPECT_EQ(undeclared, std::vector<std::string>());
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
}

}  // namespace
