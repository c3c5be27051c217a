// The collection lobby: its doors, help and close button; the super-cards door disabled under its overlay and
// without a badge until the package is on the device; the unseen-cards badge (none at 0, one badge of 12,
// recounted when an album page is left and never doubled); and the book that cannot be built, logged with the
// lobby left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperCardsFixture.h"
#include "base/NotificationCenter.h"
#include "collections/CollectionLobby.h"
#include "collections/CollectionLobbyInfoScreen.h"
#include "collections/CollectionZone.h"
#include "collections/SuperCardsAlbumLayer.h"
#include "collections/SuperCardsBookLayer.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

// Opens a real lobby in a running scene and judges it by its child nodes, its log lines and its
// reaction to posted album events. setUnseen writes the per-card seen flags, openLobby attaches a
// new lobby, and badges with badgeText read back what the lobby hung on its super-cards item.
// Flags and package pictures are put in place before openLobby, since the state at opening is the
// first thing checked. After that, a test changes the flags and posts an album event before it
// reads the badge again.
class CollectionLobbyTest : public cardstest::SuperCardsFixture {
protected:
    // The base fixture comes first, and the frame size is set before the scene runs. Marking the
    // first-time experience as seen makes each test here start as a later visit.
    void SetUp() override {
        cardstest::SuperCardsFixture::SetUp();
        setFrame(1664.f, 640.f);
        scene = runScene();
        AppSettings::setDidSeenSuperCardsFirstTimeExperience(true);
    }
    // Gives null, with nothing added to the scene, when creation fails, so callers assert on the
    // result first.
    CollectionLobby* openLobby() {
        CollectionLobby* lobby = CollectionLobby::create();
        if (lobby) scene->addChild(lobby, 17);
        return lobby;
    }
    // The first count of 20 cards unseen, the others seen.
    static void setUnseen(int count) {
        // With count 12, card_0 to card_11 become unseen and card_12 to card_19 seen. All 20 flags
        // are written each time, so nothing carries over from an earlier case; 0 marks every one
        // of them seen.
        for (int i = 0; i < 20; ++i) AppSettings::setIsSeenSuperCard("card_" + std::to_string(i), i >= count);
    }
    // Collects all tagged children instead of stopping at the first, so a doubled badge shows up
    // as a size of 2.
    static std::vector<qx::Sprite*> badges(CollectionLobby* lobby) {
        std::vector<qx::Sprite*> found;
        for (qx::Node* child : lobby->getSuperCardsItem()->getChildren()) {
            if (child->getTag() == CollectionLobby::kUnseenCardsBadgeTag)
                found.push_back(dynamic_cast<qx::Sprite*>(child));
        }
        return found;
    }
    // The fallback text makes a badge without a label fail the comparison with a readable message.
    static std::string badgeText(qx::Sprite* badge) {
        for (qx::Node* child : badge->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label->getString();
        }
        return "<no label>";
    }
    // Looks at direct children only, and the cast also accepts classes derived from T.
    template <typename T>
    static size_t countOf(qx::Node* node) {
        size_t count = 0;
        for (qx::Node* child : node->getChildren()) count += dynamic_cast<T*>(child) ? 1 : 0;
        return count;
    }

    qx::Scene* scene = nullptr;
};

TEST_F(CollectionLobbyTest, WithoutThePackageTheSuperCardsDoorIsDisabledAndCarriesNoBadge) {
    // Three cards are unseen, so an empty badge list comes from the absent package and not from a
    // count of zero.
    setUnseen(3);
    CollectionLobby* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getSuperCardsItem(), nullptr);
    EXPECT_FALSE(lobby->getSuperCardsItem()->isEnabled());
    ASSERT_NE(lobby->getDisabledOverlay(), nullptr);
    EXPECT_EQ(lobby->getDisabledOverlay()->getOpacity(), 255);
    EXPECT_TRUE(badges(lobby).empty());
    // The album event asks for a recount, which must not bring the badge in while the package is
    // absent.
    qx::NotificationCenter::getInstance()->postNotification(SuperCardsAlbumLayer::kBackEvent);
    EXPECT_TRUE(badges(lobby).empty());
    // Called on the item itself, with no tap, so the result does not depend on where a touch
    // lands.
    lobby->getSuperCardsItem()->activate();
    EXPECT_EQ(countOf<SuperCardsBookLayer>(lobby), 0u) << "a disabled door opens nothing";
}

TEST_F(CollectionLobbyTest, TheBadgeCountsTheUnseenCardsAndFollowsTheAlbumPages) {
    installPackagePictures();
    struct Case {
        int unseen;
        const char* text;  // nullptr: no badge
    };
    const Case cases[] = {{0, nullptr}, {1, "1"}, {12, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unseen);
        setUnseen(c.unseen);
        CollectionLobby* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_TRUE(lobby->getSuperCardsItem()->isEnabled());
        // The overlay node is still there with the package installed, only fully transparent;
        // without the package its opacity is 255.
        EXPECT_EQ(lobby->getDisabledOverlay()->getOpacity(), 0);
        std::vector<qx::Sprite*> found = badges(lobby);
        if (!c.text) {
            EXPECT_TRUE(found.empty());
        } else {
            // An assertion, because the next lines read found[0].
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(badgeText(found[0]), c.text);
            EXPECT_GT(found[0]->getNumberOfRunningActions(), 0u) << "it pulses";
        }
        lobby->removeFromParentAndCleanup(true);
    }

    // Leaving an album page counts again: more cards, fewer, none; one badge each time.
    setUnseen(4);
    CollectionLobby* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Starting from 4 unseen: the first step marks none and expects 4, the second marks card_0 and
    // card_1 and expects 2, the third marks card_2 and card_3 and expects no badge. Both album
    // events are covered.
    const struct {
        const char* event;
        int seenNow;  // cards marked seen before the event
        const char* text;
    } steps[] = {{SuperCardsAlbumLayer::kBackEvent, 0, "4"},
                 {SuperCardsAlbumLayer::kBackEvent, 2, "2"},
                 {SuperCardsAlbumLayer::kCloseEvent, 2, nullptr}};
    // Runs on across the steps, so no card is marked twice.
    int seen = 0;
    for (const auto& step : steps) {
        for (int i = 0; i < step.seenNow; ++i) AppSettings::setIsSeenSuperCard("card_" + std::to_string(seen++), true);
        qx::NotificationCenter::getInstance()->postNotification(step.event);
        std::vector<qx::Sprite*> found = badges(lobby);
        if (!step.text) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(badgeText(found[0]), step.text);
        }
    }
    // A closed lobby counts no more.
    lobby->retain();
    // Closing takes the lobby out of the scene; the retain above keeps the object alive for the
    // reads that follow.
    lobby->onClose();
    EXPECT_EQ(lobby->getParent(), nullptr);
    // The last step left no badge, so a lobby that still listened would now show one with 3.
    setUnseen(3);
    qx::NotificationCenter::getInstance()->postNotification(SuperCardsAlbumLayer::kBackEvent);
    EXPECT_TRUE(badges(lobby).empty());
    lobby->release();
}

TEST_F(CollectionLobbyTest, TheButtonsOpenTheBookTheTrophiesAndTheHelp) {
    installPackagePictures();
    struct Case {
        int tag;
        // Points at countOf for the expected screen's type, which lets one loop check three
        // different classes.
        size_t (*opened)(qx::Node*);
        const char* what;
    };
    const Case cases[] = {{CollectionLobby::kSuperCardsTag, &countOf<SuperCardsBookLayer>, "the book"},
                          {CollectionLobby::kTrophiesTag, &countOf<CollectionZone>, "the trophies"},
                          {CollectionLobby::kInfoTag, &countOf<CollectionLobbyInfoScreen>, "the help"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectionLobby* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        advanceSeconds(0.5);
        qx::MenuItem* item = nullptr;
        // The items sit two levels down, as children of the lobby's own children.
        for (qx::Node* node : lobby->getChildren()) {
            for (qx::Node* child : node->getChildren()) {
                if (child->getTag() == c.tag) item = dynamic_cast<qx::MenuItem*>(child);
            }
        }
        ASSERT_NE(item, nullptr);
        tapCentreOf(item);
        EXPECT_EQ(c.opened(lobby), 1u);
        lobby->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(logged("[eventTag: SUPER_CARDS_CARD_SUPER_CARDS_BUTTON_PRESSED]"));

    // The help's own close button, then the lobby's.
    CollectionLobby* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The counter is compared by difference, so decodes made before this point do not matter.
    const uint64_t decodedBefore = cache->decodesInPlace();
    lobby->onInfo();
    EXPECT_EQ(countOf<CollectionLobbyInfoScreen>(lobby), 0u) << "its pictures are decoded first";
    // The help is not a child yet in the frame of the call; it is looked for after this step.
    advance();
    EXPECT_EQ(cache->decodesInPlace() - decodedBefore, 0u) << "the last: " << cache->lastDecodedInPlace();
    CollectionLobbyInfoScreen* info = nullptr;
    for (qx::Node* child : lobby->getChildren()) {
        if (auto* found = dynamic_cast<CollectionLobbyInfoScreen*>(child)) info = found;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(info, CollectionLobbyInfoScreen::pictures()), std::vector<std::string>());
    EXPECT_EQ(info->getZOrder(), CollectionLobby::kChildZOrder);
    advanceSeconds(0.5);
    qx::Node* close = Tools::getChildByTagRecursive(CollectionLobbyInfoScreen::kCloseTag, info);
    ASSERT_NE(close, nullptr);
    // convertToWorldSpace takes a point in the node's own space, so half the content size is its
    // centre whatever its anchor.
    tap(close->convertToWorldSpace(
        qx::Vec2(0.5f * close->getContentSize().width, 0.5f * close->getContentSize().height)));
    EXPECT_EQ(countOf<CollectionLobbyInfoScreen>(lobby), 0u);
    // Searched for after the help has gone, so none of the help's nodes can be found instead.
    qx::Node* lobbyClose = Tools::getChildByTagRecursive(CollectionLobby::kCloseTag, lobby);
    ASSERT_NE(lobbyClose, nullptr);
    tap(lobbyClose->convertToWorldSpace(
        qx::Vec2(0.5f * lobbyClose->getContentSize().width, 0.5f * lobbyClose->getContentSize().height)));
    EXPECT_EQ(countOf<CollectionLobby>(scene), 0u);
}

TEST_F(CollectionLobbyTest, ABookThatCannotBeBuiltLeavesTheLobbyAsItWas) {
    installPackagePictures();
    // Only the layout goes and the rest of the package stays. The removal is asserted because the
    // test would prove nothing if the file were still there.
    ASSERT_TRUE(qx::FileUtils::getInstance()->removeFile(packageFolder() + SuperCardsBookLayer::kLayout + "-hd.plist"));
    CollectionLobby* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Compared after the failed opening, so a partly built book left in the lobby would show as a
    // higher count.
    const size_t children = lobby->getChildrenCount();
    lobby->onSuperCards();
    advance();
    EXPECT_TRUE(logged("CollectionLobby: Failed to load supercards book layer"));
    EXPECT_EQ(lobby->getChildrenCount(), children);
    EXPECT_EQ(lobby->getParent(), scene);
}

}  // namespace
