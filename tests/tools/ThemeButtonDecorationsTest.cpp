/*
 * Checks which pictures, labels and particle emitters Tools adds to a machine's button, where they
 * sit and how they move. The fixture runs a scene, and button() puts a fresh 200 by 100 node in
 * it, so expected positions are easy to work out from that size. art() turns a child into a short
 * name and arts() lists the names in child order, so a whole set of decorations compares as one
 * vector. What appears depends on AppSettings, the stored gifts and the global page state, so the
 * tests set these before they call Tools.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "collections/PuzzleExperienceManager.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "data/GameConstants.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

class ThemeButtonDecorationsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The play marker test counts a played effect, so sound is switched on.
        g_fSound = true;
        // The page state is a global that the free spin marks test changes; TearDown() puts this
        // value back so that it does not leak into other tests.
        savedPageState = g_nPageState;
        scene = runScene();
    }
    void TearDown() override {
        g_nPageState = savedPageState;
        GameTest::TearDown();
    }

    // The tag matters only to the play marker test, which passes a stage index; elsewhere 0 will
    // do.
    Node* button(int tag = 0) {
        Node* node = Node::create();
        node->setContentSize(Size(200.f, 100.f));
        node->setTag(tag);
        scene->addChild(node);
        return node;
    }

    // The picture's base name ("vip_badge"), or "emitter" / "label" / "node".
    static std::string art(Node* child) {
        // Emitters and labels are recognised by type before any texture is looked at, so they give
        // a fixed word whatever picture they draw with.
        if (dynamic_cast<ParticleSystem*>(child)) return "emitter";
        if (dynamic_cast<LabelBMFont*>(child)) return "label";
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->getTexture()) return "node";
        std::string name = sprite->getTexture()->getName();
        // Without a slash find_last_of() gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
        name = name.substr(name.find_last_of('/') + 1);
        name = name.substr(0, name.rfind(".png"));
        // The launch asks for the high-resolution pictures.
        const std::string hd = "-hd";
        // The size test comes first because the subtraction would wrap for names shorter than the
        // suffix. A path ending in "/vip_badge-hd.png" is "vip_badge-hd" here and becomes
        // "vip_badge".
        if (name.size() > hd.size() && name.compare(name.size() - hd.size(), hd.size(), hd) == 0) {
            name.resize(name.size() - hd.size());
        }
        return name;
    }

    // The order is that of getChildren(), so comparing with a list checks the order of the
    // decorations as well as their names.
    static std::vector<std::string> arts(Node* node) {
        std::vector<std::string> out;
        for (Node* child : node->getChildren()) out.push_back(art(child));
        return out;
    }

    // Returns the first match, or null if no child shows that picture.
    static Node* childWithArt(Node* node, const std::string& name) {
        for (Node* child : node->getChildren()) {
            if (art(child) == name) return child;
        }
        return nullptr;
    }

    Scene* scene = nullptr;
    int savedPageState = 0;
};

TEST_F(ThemeButtonDecorationsTest, EachMachineGetsItsOwnDecorations) {
    // Known packages that are not on the device: unlocked ones get the download marker as well.
    for (const char* tag : {"haunted", "double_dragon", "adventure_world", "fishbowl", "birds", "rich", "medusa",
                            "winner", "cleopatras_dream", "ladybug"}) {
        AppSettings::setIsStagePermanentlyUnlocked(tag, true);
    }
    // Chapter 9 is the last one that still shows the adventure badge; the end of this test moves
    // to 10.
    AppSettings::setMaxChapterSeenOnMap(9, "adventure_world");
    struct Case {
        std::string tag;
        std::vector<std::string> decorations;
    };
    const std::string marker = "main_lobby_theme_ready_for_download_icon";
    const Case cases[] = {
        {"coming_soon", {}},
        {"haunted", {"emitter", marker}},
        {"double_dragon", {"vip_badge", "bet_with_gem_machine_badge", marker}},
        {"rich", {"vip_badge", marker}},
        {"adventure_world", {"ThemeBack_adventure_world_new_special_chapter_badge"}},  // built in: nothing to fetch
        {"birds", {"neon_jackpot_indicator", marker}},
        {"medusa", {"new_badge", marker}},
        {"winner", {"bet_with_blackdiamond_machine_badge", marker}},
        {"cleopatras_dream", {"rainbow_jackpot_lobby_icon_rainbow_jackpot", marker}},
        {"ladybug", PuzzleExperienceManager::doesStageManagerHandleTheme("ladybug")
                        ? std::vector<std::string>{marker, "neon_puzzle_lobby_Indication"}  // it sits above
                        : std::vector<std::string>{marker}},
    };
    for (const Case& c : cases) {
        // Each case needs a new button, or the decorations of the machines before it would be
        // counted too.
        Node* node = button();
        Tools::addSpecialDetailsToThemeImage(node, c.tag);
        EXPECT_EQ(arts(node), c.decorations) << c.tag;
    }

    Node* vip = button();
    Tools::addSpecialDetailsToThemeImage(vip, "rich");
    // The height depends on the machine's block size: on a button 100 high the badge sits at 99
    // for size 2 and at 97 otherwise.
    const float top = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag("rich") == 2 ? 0.99f : 0.97f;
    Node* badge = childWithArt(vip, "vip_badge");
    EXPECT_EQ(badge->getAnchorPoint(), Vec2(0.f, 1.f));
    EXPECT_EQ(badge->getPosition(), Vec2(20.f, top * 100.f));

    Node* haunted = button();
    Tools::addSpecialDetailsToThemeImage(haunted, "haunted");
    // The table above has the emitter as the first child of this machine, so index 0 is the
    // bubbles.
    auto* bubbles = dynamic_cast<ParticleSystem*>(haunted->getChildren()[0]);
    // A second emitter made from the same name serves as the measure: the one on the button must
    // start with particles twice that size, whatever the effect's own value is.
    ParticleSystemQuad* plain = Tools::emitterForName("haunted_bubbles");
    EXPECT_EQ(bubbles->getPosition(), Vec2(100.f, 41.f));
    EXPECT_EQ(bubbles->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_FLOAT_EQ(bubbles->getStartSize(), plain->getStartSize() * 2.f);

    // The same condition as in the table: the puzzle picture exists only if the puzzle manager
    // handles this machine.
    if (PuzzleExperienceManager::doesStageManagerHandleTheme("ladybug")) {
        Node* puzzleButton = button();
        // A z order other than 0 tells "one above the button" (5) apart from a fixed 1.
        puzzleButton->setZOrder(4);
        Tools::addSpecialDetailsToThemeImage(puzzleButton, "ladybug");
        Node* puzzle = childWithArt(puzzleButton, "neon_puzzle_lobby_Indication");
        EXPECT_EQ(puzzle->getZOrder(), 5) << "one above the button's own z order";
        EXPECT_EQ(puzzle->getPosition(), Vec2(200.f, 100.f));
    }

    // From chapter 10 on the adventure badge is gone.
    AppSettings::setMaxChapterSeenOnMap(10, "adventure_world");
    Node* later = button();
    Tools::addSpecialDetailsToThemeImage(later, "adventure_world");
    EXPECT_EQ(arts(later), std::vector<std::string>{});
    // There is nothing to compare for a null button; the call just has to return.
    Tools::addSpecialDetailsToThemeImage(nullptr, "rich");
}

TEST_F(ThemeButtonDecorationsTest, TheDownloadMarkerComesOnceAndMakesWayForThePlayMarker) {
    // The index is used twice: for the machine's tag here and as the button's own tag below.
    // addReadyToPlayMarkerOnNode() gets no machine name, yet its log lines name this machine, so
    // the button's tag has to match.
    const std::string tag = AppSettings::getStageTag(3);
    ASSERT_NE(tag, "StageTagNotAvailable");
    // The marker is meant for machines still to be fetched, so the test stops here if this one is
    // already on the device.
    ASSERT_FALSE(AppSettings::getStageAssetsAvailable(tag)) << tag << " must be a downloaded machine";
    AppSettings::setIsStagePermanentlyUnlocked(tag, true);
    Node* node = button(3);
    Tools::addReadytoDownloadMarkerIfNeededOnTheme(tag, node);
    // The second call must find the marker that is there and add nothing.
    Tools::addReadytoDownloadMarkerIfNeededOnTheme(tag, node);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    Node* marker = node->getChildByTag(Tools::kReadyToDownloadMarkerTag);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), Vec2(100.f, 80.f));
    // The marker dips by a twentieth of its own height in half a second and is back after another
    // half. A marker 40 high would go from 80 to 78 and return.
    const float bounce = 0.05f * marker->getContentSize().height;
    advanceSeconds(0.5);
    EXPECT_NEAR(marker->getPositionY(), 80.f - bounce, 0.01f);
    advanceSeconds(0.5);
    EXPECT_NEAR(marker->getPositionY(), 80.f, 0.01f);

    Tools::addReadyToPlayMarkerOnNode(node);
    // The play marker takes the place of the download marker, so the button has one child again
    // below.
    EXPECT_EQ(node->getChildByTag(Tools::kReadyToDownloadMarkerTag), nullptr);
    EXPECT_TRUE(logged("checking if play marker is needed for theme : " + tag));
    EXPECT_TRUE(logged("Adding play marker on theme : " + tag));
    EXPECT_EQ(AudioEngine::getInstance()->countEvents(AudioEventKind::PLAY_EFFECT,
                                                      "Sound/AllSound/download_finished_ding.mp3"),
              1u);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    auto* play = dynamic_cast<Sprite*>(node->getChildren()[0]);
    EXPECT_EQ(art(play), "tap_to_play-static");
    EXPECT_EQ(play->getZOrder(), 5);
    EXPECT_EQ(play->getOpacity(), 245);
    // No time has passed since the marker was added, so it is still at the start of its growth
    // from nothing.
    EXPECT_FLOAT_EQ(play->getScale(), 0.f);
    // The height follows the picture, not the button: a picture 60 high would sit at 27.
    EXPECT_EQ(play->getPosition(), Vec2(100.f, 0.45f * play->getContentSize().height));
    advanceSeconds(0.6);  // the pulse between 1.05 and 1 has taken over
    EXPECT_GE(play->getScale(), 0.99f);
    EXPECT_LE(play->getScale(), 1.06f);

    // Nothing for the placeholders, a machine on the device, or a locked machine.
    Node* other = button();
    Tools::addReadytoDownloadMarkerIfNeededOnTheme("coming_soon", other);
    Tools::addReadytoDownloadMarkerIfNeededOnTheme("StageTagNotAvailable", other);
    AppSettings::setIsStagePermanentlyUnlocked("birds", false);
    // Taking back the permanent unlock need not lock the machine, so the locked case is tried only
    // when the settings agree that it is locked.
    if (!AppSettings::getIsStageUnlocked("birds")) Tools::addReadytoDownloadMarkerIfNeededOnTheme("birds", other);
    // This machine would qualify for a marker, so it is the null button alone that has to be
    // handled.
    Tools::addReadytoDownloadMarkerIfNeededOnTheme(tag, nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    Tools::addReadyToPlayMarkerOnNode(nullptr);
}

TEST_F(ThemeButtonDecorationsTest, PurchaseBarIndicationOnceForItsMachines) {
    struct Case {
        std::string tag;
        std::string art;
    };
    // An empty picture name stands for a machine that gets no indication at all.
    const Case cases[] = {{"fishbowl", "purchase_bar_multiplier_lobby_indication"},
                          {"dogs", "purchase_bar_multiplier_lobby_indication"},
                          {"hidden_forest", "purchase_bar_freespin_lobby_indication"},
                          {"aztec", "purchase_bar_freespin_lobby_indication"},
                          {"rich", ""}};
    for (const Case& c : cases) {
        Node* node = button();
        Tools::addPurchaseBarIndicationOnTheme(c.tag, node);
        // Repeating the call must not stack a second indication on the button.
        Tools::addPurchaseBarIndicationOnTheme(c.tag, node);
        if (c.art.empty()) {
            EXPECT_EQ(node->getChildrenCount(), 0u) << c.tag;
            // There is no indication to look up for this machine, so the checks below are skipped.
            continue;
        }
        ASSERT_EQ(node->getChildrenCount(), 1u) << c.tag;
        Node* indication = node->getChildByTag(Tools::kPurchaseBarIndicationTag);
        ASSERT_NE(indication, nullptr);
        EXPECT_EQ(art(indication), c.art);
        EXPECT_FLOAT_EQ(indication->getPositionX(), 30.f);
        EXPECT_FLOAT_EQ(indication->getPositionY(), 89.f);
        EXPECT_EQ(arts(indication),
                  (std::vector<std::string>{"purchase_bar_trace_lobby_indication", "purchase_bar_glow_lobby_indication",
                                            "purchase_bar_glow_lobby_indication"}));
    }
    Node* node = button();
    Tools::addPurchaseBarIndicationOnTheme("dogs", node);
    Node* indication = node->getChildByTag(Tools::kPurchaseBarIndicationTag);
    // Children 1 and 2 are the two glows, by the order checked in the loop above.
    Node* glow = indication->getChildren()[1];
    Node* counterGlow = indication->getChildren()[2];
    EXPECT_EQ(glow->getZOrder(), -1);
    advanceSeconds(2.5);
    // The glows turn in opposite directions, a quarter turn in 2.5 seconds; at a steady speed that
    // is 36 degrees a second, or ten seconds for a full turn.
    EXPECT_NEAR(glow->getRotation(), 90.f, 0.5f);
    EXPECT_NEAR(counterGlow->getRotation(), -90.f, 0.5f);
    // The indication moves as well: at this moment it is tilted to the negative side.
    EXPECT_LT(indication->getRotation(), 0.f);
}

TEST_F(ThemeButtonDecorationsTest, GiftCountsEggsAndFreeSpinMarks) {
    Node* empty = button();
    // This has to come before gifts are stored below, because the badge counts what the settings
    // hold.
    Tools::addChristmasGiftCountToNode(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u) << "no waiting gifts, no badge";

    Array* gifts = Array::create();
    for (int i = 0; i < 3; ++i) {
        // Each gift has its own request id ("0", "1", "2"), so the three are distinct entries and
        // the label should read 3.
        nlohmann::json gift = {{"facebook_receiver_id", "r"},
                               {"facebook_request_id", std::to_string(i)},
                               {"facebook_sender_id", "s"},
                               {"facebook_gift_id", "g"},
                               {"first_name", "Ann"},
                               {"last_name", "Lee"},
                               {"facebook_picture_url", ""},
                               {"collection_item", ""},
                               {"coins", 100}};
        gifts->addObject(FacebookGift::createWithParameters(gift.dump()));
    }
    // The settings take the gifts in their JSON form, so the array is converted first.
    AppSettings::addToFacebookGifts(AppSettings::convertGiftArrayTojsonGiftArray(gifts));
    Node* withGifts = button();
    Tools::addChristmasGiftCountToNode(withGifts);
    ASSERT_EQ(arts(withGifts), (std::vector<std::string>{"gift_count_bg", "label"}));
    EXPECT_EQ(withGifts->getChildren()[0]->getPosition(), Vec2(174.f, 97.f));
    auto* count = dynamic_cast<LabelBMFont*>(withGifts->getChildren()[1]);
    EXPECT_EQ(count->getString(), "3");
    EXPECT_EQ(count->getFntFile(), Tools::fontNameForName("hourly-collect-button-font"));
    EXPECT_FLOAT_EQ(count->getPositionY(), 94.f);

    struct Egg {
        bool collected;
        std::string art;
    };
    // The egg's picture is numbered by the machine's place among the Easter stages: index 2 would
    // give "easter_egg_2" when collected and "shadow_easter_egg_2" when not.
    const int position = AppSettings::getEasterStageIndex("rich");
    for (const Egg& e : {Egg{true, "easter_egg_" + std::to_string(position)},
                         Egg{false, "shadow_easter_egg_" + std::to_string(position)}}) {
        Node* node = button();
        Tools::addEasterEggIndicator("rich", node, e.collected);
        ASSERT_EQ(node->getChildrenCount(), 1u);
        Node* circle = node->getChildren()[0];
        EXPECT_EQ(art(circle), "easter_egg_indicator_circle");
        // An anchor outside 0 to 1 works as a margin: placed at (0, 100), the circle starts a
        // tenth of its width in from the left edge and ends a tenth of its height below the top.
        EXPECT_EQ(circle->getAnchorPoint(), Vec2(-0.1f, 1.1f));
        EXPECT_EQ(circle->getPosition(), Vec2(0.f, 100.f));
        ASSERT_EQ(circle->getChildrenCount(), 1u);
        Node* egg = circle->getChildren()[0];
        EXPECT_EQ(art(egg), e.art);
        EXPECT_FLOAT_EQ(egg->getScale(), 0.33f);
        // The egg sits a little above the middle of the circle: in a circle 90 high it would be at
        // 50.
        EXPECT_EQ(egg->getPosition(),
                  Vec2(0.5f * circle->getContentSize().width, circle->getContentSize().height / 1.8f));
    }

    struct Mark {
        bool onThemeButton, vip;
        int pageState;
        std::string art;
        float y;  // of the button's height
        bool sparkles;
    };
    const bool tall = GameConstants::sharedGameConstants()->returnBlockSizeForStageByTag("rich") == 2;
    // For the VIP mark the page state decides the height: 109 in state 2, which is above the
    // button's top edge, and 95 in state 1. The other mark goes by the machine's block size
    // instead, at 83 or 65, and stays there in both rows.
    const Mark marks[] = {
        {true, true, 2, "freespins_vip_indicator", 1.09f, true},
        {true, true, 1, "freespins_vip_indicator", 0.95f, true},
        {true, false, 2, "freespins_machine_frame", tall ? 0.83f : 0.65f, false},
        {false, false, 1, "freespins_machine_frame", tall ? 0.83f : 0.65f, false},
    };
    for (const Mark& m : marks) {
        // The page state must be set before the mark is added, since the position is worked out
        // during that call.
        g_nPageState = m.pageState;
        Node* node = button();
        Sprite* mark = Tools::addAdminFreeSpinsIndicatorToThemeButton(node, "rich", m.onThemeButton, m.vip);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(art(mark), m.art);
        EXPECT_EQ(mark->getParent(), node);
        EXPECT_EQ(mark->getZOrder(), 100);
        EXPECT_EQ(mark->getTag(), Tools::kAdminFreeSpinsMarkTag);
        EXPECT_FLOAT_EQ(mark->getPositionY(), m.y * 100.f) << m.art << " " << m.pageState;
        // The sparkles belong to the mark rather than to the button, so they are counted among the
        // mark's children.
        EXPECT_EQ(mark->getChildrenCount(), m.sparkles ? 1u : 0u);
    }
}

TEST_F(ThemeButtonDecorationsTest, JackpotBarsChangeOnlyInATree) {
    MenuItem* bar = MenuItem::create();
    Node* sprite = Node::create();
    // Neither node has a parent yet, so hiding must leave the bar as it is.
    Tools::hideJackpotbar(bar, sprite);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());

    scene->addChild(bar);
    // The bar alone being in the scene is not enough: both nodes need a parent before either one
    // changes.
    Tools::hideJackpotbar(bar, sprite);
    EXPECT_TRUE(bar->isVisible()) << "the sprite is not in a tree";
    scene->addChild(sprite);
    // With both in the scene the bar is hidden and disabled together; showJackpotbar() has to undo
    // both.
    Tools::hideJackpotbar(bar, sprite);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(sprite->isVisible());
    Tools::showJackpotbar(bar, sprite);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(sprite->isVisible());
    // A null bar must be accepted even though the sprite is in the scene.
    Tools::showJackpotbar(nullptr, sprite);
}

}  // namespace
