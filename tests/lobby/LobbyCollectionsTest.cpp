// The lobby's collections and super cards: the grants the server sends (applied item by item, every other
// shape skipped), the badge of unseen super cards on the collection-zone button (0, 12, no package, a
// damaged package) and the screens the button opens.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "collections/CollectionLobby.h"
#include "collections/Collections.h"
#include "collections/SuperCardsBookLayer.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/Tools.h"

namespace {

using lobbytest::LobbyFixture;

// Both tags serve twice: as the key of a grant and, with ".json" added, as the name of the
// collection's file that the grants test deletes.
constexpr const char* kCards = "SUPER_CARDS_COLLECTION";
constexpr const char* kCups = "worldCupCollection";
// A new player starts with one copy of this card and none of the next. The grants test asserts
// this before every row, since its expected quantities count from there.
constexpr const char* kHeldCard = "supercards_1_sport_common";
constexpr const char* kNewCard = "supercards_1_sport_rare";

// The bytes are read in binary mode, because pictures pass through here too. A file that cannot be
// opened gives an empty string and no error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture gives the lobby a small card list, and its helpers put the super-cards package on
// the device in three states: absent, partly there or whole. Further helpers build grants of any
// shape and read the badge back as text.
class LobbyCollectionsTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // One active album with three cards is enough here: one that a new player holds, one that
        // the tests grant, and one that stays untouched.
        writeFile("super_cards_info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>albums</key><array>
<dict><key>name</key><string>sport</string><key>isActive</key><string>1</string><key>cards</key><array>
<dict><key>name</key><string>supercards_1_sport_common</string></dict>
<dict><key>name</key><string>supercards_1_sport_rare</string></dict>
<dict><key>name</key><string>supercards_1_sport_epic</string></dict>
</array></dict></array></dict></plist>)");
        // The list is written to the writable folder, so that folder has to be a search path
        // before the file can be found by its bare name.
        qx::FileUtils::getInstance()->addSearchPath(writablePath());
    }

    // The path is put together on each call from the device suffix and the required version. It
    // ends in a slash, so file names are appended to it directly.
    static std::string packageFolder() {
        return qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() +
               "/super_cards/" + AppSettings::getRequiredVersionOfFeatureAssets("super_cards") + "/";
    }
    // The super-cards package on the device, with its badge picture and font or without the picture.
    void installSuperCards(bool withBadge) {
        // A failed ASSERT in a void helper leaves only the helper; the calling test runs on, with
        // the failure recorded.
        const std::string folder = packageFolder();
        ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(folder));
        const std::string fonts = qxtest::packageDir() + "/Fonts/Big/";
        // The lobby's font is written under the name the tools give for the feature's font. Its
        // page keeps its own file name, because a .fnt file refers to its pages by name.
        writeAt(Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", "super_cards"),
                readFile(fonts + "LobbyFont-hd.fnt"));
        writeAt(folder + "LobbyFont-hd_0.png", readFile(fonts + "LobbyFont-hd_0.png"));
        if (withBadge) {
            // An ordinary coin picture serves under the badge's file name; the tests look at the
            // badge's place and text, not at what it shows.
            writeAt(folder + "QX_Cards_amount-notification-hd.png",
                    readFile(qxtest::packageDir() + "/Images/Big/Coin-hd.png"));
        }
    }
    // Every file the package ships (its pictures, fonts and the book's layouts).
    void installWholePackage() {
        // The iterator does not go into subfolders, so the entries directly in this folder are
        // what gets copied.
        for (const auto& entry :
             std::filesystem::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Feature/Super_cards")) {
            writeAt(packageFolder() + entry.path().filename().string(), readFile(entry.path().string()));
        }
    }
    static void writeAt(const std::string& path, const std::string& contents) {
        ASSERT_TRUE(qx::FileUtils::getInstance()->writeStringToFile(contents, path)) << path;
    }
    // A count of 2 marks card_0 and card_1. These names are not in the album list written by
    // SetUp, yet the badge tests expect them to be counted, so the badge counts the stored marks
    // and not the album's cards.
    static void setUnseen(int count) {
        for (int i = 0; i < count; ++i) AppSettings::setIsSeenSuperCard("card_" + std::to_string(i), false);
    }
    // The result is null when the button is missing, when it has no child with the tag, or when
    // that child is no sprite.
    static qx::Sprite* badge(StageSelectLayer* lobby) {
        qx::MenuItem* button = lobby->getCollectionZoneButton();
        return button ? dynamic_cast<qx::Sprite*>(button->getChildByTag(StageSelectLayer::kUnseenCardsBadgeTag))
                      : nullptr;
    }
    // The two texts in angle brackets keep a missing badge apart from a badge without a label, so
    // a failed comparison shows which of them happened.
    static std::string badgeText(StageSelectLayer* lobby) {
        qx::Sprite* mark = badge(lobby);
        if (!mark) return "<no badge>";
        for (qx::Node* child : mark->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label->getString();
        }
        return "<no label>";
    }

    // A null argument leaves its key out altogether, which is how the rows with no item or no
    // quantity are made.
    static qx::Dictionary* entry(qx::Ref* item, qx::Ref* quantity) {
        qx::Dictionary* record = qx::Dictionary::create();
        if (item) record->setObject(item, "collection_item");
        if (quantity) record->setObject(quantity, "item_quantity");
        return record;
    }
    // The value may be of any type, so the same helper also builds the row whose grant holds a
    // dictionary where an array belongs.
    static qx::Dictionary* grant(const std::string& tag, qx::Ref* value) {
        qx::Dictionary* update = qx::Dictionary::create();
        update->setObject(value, tag);
        return update;
    }
    static qx::Array* list(std::initializer_list<qx::Ref*> elements) {
        qx::Array* array = qx::Array::create();
        for (qx::Ref* element : elements) array->addObject(element);
        return array;
    }
    // A card counts as unseen only if a stored flag says false. A card with no flag gives false
    // here, which is what the rows that grant nothing expect.
    static bool unseen(const std::string& card) {
        qx::Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
        auto* flag = seen ? dynamic_cast<qx::Bool*>(seen->objectForKey(card)) : nullptr;
        return flag && !flag->getValue();
    }
};

TEST_F(LobbyCollectionsTest, GrantsAreAppliedItemByItemAndEveryOtherShapeIsSkipped) {
    using qx::Integer;
    using qx::String;
    struct Case {
        const char* what;
        // The row keeps a function and not a dictionary, so the grant is created when its row runs
        // and not while the table is built.
        qx::Dictionary* (*update)();
        int heldCard;    // copies of the held card afterwards
        int newCard;     // copies of the new card afterwards
        bool newUnseen;  // the new card marked unseen
        int cups;        // gold cups afterwards
    };
    // Every row starts from 1 held card, 0 new cards, no unseen mark and 0 cups. A grant of 3 held
    // cards therefore ends at 4, and a skipped grant must leave exactly 1, 0, false, 0.
    const Case cases[] = {
        {"a held card: its quantity, not unseen",
         [] { return grant(kCards, list({entry(String::create(kHeldCard), Integer::create(3))})); }, 4, 0, false, 0},
        {"a new card, quantity 0: unseen, nothing added",
         [] { return grant(kCards, list({entry(String::create(kNewCard), Integer::create(0))})); }, 1, 0, true, 0},
        {"a new card, quantity 2",
         [] { return grant(kCards, list({entry(String::create(kNewCard), Integer::create(2))})); }, 1, 2, true, 0},
        {"another collection",
         [] { return grant(kCups, list({entry(String::create("cup_gold"), Integer::create(5))})); }, 1, 0, false, 5},
        {"an item the collection does not list",
         [] { return grant(kCards, list({entry(String::create("supercards_9_fake"), Integer::create(1))})); }, 1, 0,
         false, 0},
        {"a key that is no collection",
         [] { return grant("someOtherTag", list({entry(String::create(kNewCard), Integer::create(1))})); }, 1, 0, false,
         0},
        {"no quantity", [] { return grant(kCards, list({entry(String::create(kNewCard), nullptr)})); }, 1, 0, false, 0},
        {"no item", [] { return grant(kCards, list({entry(nullptr, Integer::create(2))})); }, 1, 0, false, 0},
        {"a quantity as text",
         [] { return grant(kCards, list({entry(String::create(kNewCard), String::create("2"))})); }, 1, 0, false, 0},
        {"an item as a number", [] { return grant(kCards, list({entry(Integer::create(7), Integer::create(2))})); }, 1,
         0, false, 0},
        {"an element that is no dictionary", [] { return grant(kCards, list({String::create(kNewCard)})); }, 1, 0,
         false, 0},
        {"no array", [] { return grant(kCards, entry(String::create(kNewCard), Integer::create(2))); }, 1, 0, false, 0},
        {"an empty array", [] { return grant(kCards, list({})); }, 1, 0, false, 0},
        {"a bad entry before a good one",
         [] {
             // The quantity "x" is text, so the first entry is skipped; the second still adds 1 to
             // the held card and gives 2. Giving up at the first bad entry would leave it at 1.
             return grant(kCards, list({entry(String::create(kNewCard), String::create("x")),
                                        entry(String::create(kHeldCard), Integer::create(1))}));
         },
         2, 0, false, 0},
    };
    // One lobby receives the grants of all the rows; what starts afresh for each row is the
    // player's data.
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::startAsNewPlayer();
        // The collection files go before the defaults are defined again, so that quantities
        // granted by an earlier row cannot carry over into this one.
        for (const char* tag : {kCards, kCups}) std::remove((writablePath() + tag + ".json").c_str());
        AppSettings::defineUserDefaults();
        ASSERT_TRUE(SuperCardsTools::isCardCollected(kHeldCard)) << "a new player holds the first card";
        ASSERT_FALSE(SuperCardsTools::isCardCollected(kNewCard));
        // The grant travels as the notification's object, and the quantities are read right after
        // the post, so the lobby has to apply it inside the handler.
        qx::NotificationCenter::getInstance()->postNotification("COLLECTION_UPDATE_AVAILABLE_EVENT", c.update());
        EXPECT_EQ(AppSettings::getCollectionItemQuantity(kCards, kHeldCard), c.heldCard);
        EXPECT_EQ(AppSettings::getCollectionItemQuantity(kCards, kNewCard), c.newCard);
        // The row with quantity 0 tells the two states apart: the card is marked unseen and still
        // does not count as collected.
        EXPECT_EQ(SuperCardsTools::isCardCollected(kNewCard), c.newCard > 0);
        EXPECT_EQ(unseen(kNewCard), c.newUnseen);
        EXPECT_EQ(AppSettings::getCollectionItemQuantity(kCups, "cup_gold"), c.cups);
    }
    // Not a dictionary at all.
    lobby->onCollectionUpdateEvent(qx::String::create("{}"));
    // The handler is called directly with an object of the wrong class and with null; it must
    // survive both.
    lobby->onCollectionUpdateEvent(nullptr);
    EXPECT_TRUE(logged("StageSelectLayer::onCollectionUpdateEvent - no grant dictionary"));
}

TEST_F(LobbyCollectionsTest, TheBadgeCountsUnseenCardsOnceThePackageIsThere) {
    struct Case {
        const char* what;
        bool package;
        int unseen;
        std::string badge;
    };
    const Case cases[] = {
        {"none unseen", true, 0, "<no badge>"}, {"12 unseen", true, 12, "12"}, {"no package", false, 12, "<no badge>"}};
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::startAsNewPlayer();
        // The folder is removed for every row, because the last row expects no package and would
        // otherwise find the one installed for the row before it.
        qx::FileUtils::getInstance()->removeDirectory(packageFolder());
        if (c.package) installSuperCards(true);
        setUnseen(c.unseen);
        // The package and the marks are in place before the lobby opens, since the badge is read
        // straight afterwards, without an event or a frame.
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(badgeText(lobby), c.badge);
        if (c.badge == "12") {
            qx::Sprite* mark = badge(lobby);
            const qx::Size button = lobby->getCollectionZoneButton()->getContentSize();
            // The badge is a child of the button, so its position is in the button's own space: on
            // a button 200 wide its x is 180.
            EXPECT_FLOAT_EQ(mark->getPositionX(), 0.9f * button.width);
            EXPECT_FLOAT_EQ(mark->getPositionY(), 0.9f * button.height);
            EXPECT_GT(mark->getNumberOfRunningActions(), 0u) << "it pulses";
        }
        closeLobby();
    }
}

TEST_F(LobbyCollectionsTest, TheBadgeFollowsTheCountWhenAnAlbumClosesAndWhenThePackageArrives) {
    qxtest::startAsNewPlayer();
    setUnseen(2);
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // Two cards are unseen, but no package is installed, so there is no picture or font to build a
    // badge from.
    EXPECT_EQ(badgeText(lobby), "<no badge>");
    installSuperCards(true);
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // The notification's object names the feature that has arrived. The super-cards files are
    // already on the device here, so it is the name alone that keeps the badge away.
    center->postNotification("FEATURE_DOWNLOAD_FINISHED_EVENT", qx::String::create("inbox"));
    EXPECT_EQ(badgeText(lobby), "<no badge>") << "another package";
    // The package's badge picture and the shine's band are decoded on the workers: the badge comes the frame
    // after, decoding none.
    center->postNotification("FEATURE_DOWNLOAD_FINISHED_EVENT", qx::String::create("super_cards"));
    EXPECT_EQ(badgeText(lobby), "<no badge>");
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The count is taken before the frame that builds the badge, so the comparison below covers
    // that frame's work.
    const uint64_t decoded = textures->decodesInPlace();
    advance();
    EXPECT_EQ(badgeText(lobby), "2");
    EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
    // An empty list means that every picture found on the badge was in the declared list, so none
    // was left to be decoded late.
    EXPECT_EQ(qxtest::undeclaredPictures(badge(lobby), CollectionLobby::unseenCardsBadgePictures()),
              std::vector<std::string>());
    AppSettings::setIsSeenSuperCard("card_0", true);
    // Marking a card as seen changes just the stored data; the event makes the lobby count again,
    // from 2 to 1. The close event below does the same and reaches 0.
    center->postNotification("SUPER_CARDS_ALBUM_BACK_EVENT");
    EXPECT_EQ(badgeText(lobby), "1");
    AppSettings::setIsSeenSuperCard("card_1", true);
    center->postNotification("SUPER_CARDS_ALBUM_CLOSE_EVENT");
    EXPECT_EQ(badgeText(lobby), "<no badge>");
    size_t badges = 0;
    // The children are counted by tag, whatever their class, so a leftover that the badge helper
    // would not return is found as well.
    for (qx::Node* child : lobby->getCollectionZoneButton()->getChildren()) {
        badges += child->getTag() == StageSelectLayer::kUnseenCardsBadgeTag ? 1 : 0;
    }
    EXPECT_EQ(badges, 0u);
}

TEST_F(LobbyCollectionsTest, ADamagedPackageIsDeletedSoThatItComesAgain) {
    qxtest::startAsNewPlayer();
    // This package has the font and its page but not the badge's picture. With 3 unseen cards a
    // badge is wanted, so the lobby comes upon the gap as it opens.
    installSuperCards(false);
    setUnseen(3);
    ASSERT_TRUE(qx::FileUtils::getInstance()->isFileExist(packageFolder()));
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(badge(lobby), nullptr);
    // The Java half deletes the feature's folder, every version of it.
    const std::string folder =
        qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() + "/super_cards";
    size_t deletions = 0;
    for (const qx::JniCall& call : jniCalls()) {
        // The record holds other Java calls as well, so they are passed over before the arguments
        // are checked.
        if (call.methodName != "deleteRecursive") continue;
        // The number of arguments is asserted first, because the next line reads the first one.
        ASSERT_EQ(call.args.size(), 1u);
        EXPECT_EQ(call.args[0].asString(), folder);
        ++deletions;
    }
    // Exactly one deletion is expected: none would leave the damaged package in place, and two
    // would mean that the lobby asked again for the same folder.
    EXPECT_EQ(deletions, 1u);
}

TEST_F(LobbyCollectionsTest, TheButtonsOpenTheCollectionLobbyAndTheBook) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onCollectionZonePressed(nullptr);
    // The children are searched anew at each call, because the layer is absent right after the
    // press and present one frame later.
    auto collectionLobby = [lobby]() -> CollectionLobby* {
        for (qx::Node* child : lobby->getChildren()) {
            if (auto* found = dynamic_cast<CollectionLobby*>(child)) return found;
        }
        return nullptr;
    };
    // Built the frame after, with the pictures it declared decoded ahead.
    EXPECT_EQ(collectionLobby(), nullptr);
    advance();
    CollectionLobby* collections = collectionLobby();
    ASSERT_NE(collections, nullptr);
    size_t shown = 0;
    // The third argument receives the number of pictures found on the screen. Checking it below
    // keeps the comparison from passing merely because nothing was shown.
    EXPECT_EQ(qxtest::undeclaredPictures(collections, CollectionLobby::pictures(), &shown), std::vector<std::string>());
    EXPECT_GT(shown, 5u);
    EXPECT_EQ(collections->getZOrder(), StageSelectLayer::kCollectionLobbyZOrder);
    // The layer is moved left by the margin, so it starts further left than the lobby's own origin
    // by that much.
    EXPECT_FLOAT_EQ(collections->getPositionX(), -Tools::getLeftMargin());
    EXPECT_TRUE(logged("user entered Collection Lobby"));

    auto books = [lobby] {
        size_t count = 0;
        for (qx::Node* child : lobby->getChildren()) count += dynamic_cast<SuperCardsBookLayer*>(child) ? 1 : 0;
        return count;
    };
    // The book is tried in three states in turn: no package, a package with only the badge's
    // files, and the whole one. It must appear in the last alone.
    qx::FileUtils::getInstance()->removeDirectory(packageFolder());
    lobby->onSuperCardsPressed();
    EXPECT_EQ(books(), 0u) << "not without the package";
    installSuperCards(true);
    lobby->onSuperCardsPressed();
    // Even a good book is built a frame after the press, so a zero count means something only once
    // that frame has run.
    advance();
    EXPECT_EQ(books(), 0u) << "not from a package without the book's layout";
    EXPECT_TRUE(logged("StageSelectLayer::onSuperCardsPressed - the super-card book cannot be built"));
    installWholePackage();
    // The list is taken before the press, while this still counts as the first visit. Asked for
    // later, it might lack the help's pictures, which are on the screen below.
    const std::vector<std::string> declared = SuperCardsBookLayer::pictures();  // the help's with them, this once
    lobby->onSuperCardsPressed();
    EXPECT_EQ(books(), 0u) << "built the frame after, with the pictures it declared decoded ahead";
    advance();
    // This is an ASSERT because the pointer found below is used without a null check.
    ASSERT_EQ(books(), 1u);
    // The first visit: the help is open over the book.
    SuperCardsBookLayer* book = nullptr;
    for (qx::Node* child : lobby->getChildren()) {
        if (auto* found = dynamic_cast<SuperCardsBookLayer*>(child)) book = found;
    }
    size_t shownInBook = 0;
    // The check starts at the book and uses the list taken before the press; more than 10 pictures
    // must have been found for it to count.
    EXPECT_EQ(qxtest::undeclaredPictures(book, declared, &shownInBook), std::vector<std::string>());
    EXPECT_GT(shownInBook, 10u);
}

}  // namespace
