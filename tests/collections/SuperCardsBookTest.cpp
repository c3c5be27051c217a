// The super-card book and its album pages: the covers paged six at a time with their arrows and "2/3" label
// (6, 7 and 13 albums), turning past either end, the progress over every card of the albums shown, a cover's count
// against 8 and its new mark, the help popup opened once by itself and never twice at a time, the help, its pages
// and an enlarged card decoding nothing in their frames, an album page's cards (face up, copies, new marks that
// mark them seen, the new-cards sound once 1 s in; a card past the last slot left out), leaving a page by its back
// and close buttons, and the book or page refused when its layout cannot be used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperCardsFixture.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCard.h"
#include "collections/SuperCardDisplayLayer.h"
#include "collections/SuperCardsAlbumLayer.h"
#include "collections/SuperCardsAlbumThemeButton.h"
#include "collections/SuperCardsBookLayer.h"
#include "collections/SuperCardsInfoLayer.h"
#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/QxEditor.h"

namespace {

// The collection that the book counts its cards from. The tests add cards under this key, and
// those that run several cases reset it between them.
constexpr const char* kCards = "SUPER_CARDS_COLLECTION";
// Both sounds are compared with the end of the played path, so a folder in front of them does not
// matter.
constexpr const char* kTabSound = "Sound/tabSwitch.mp3";
constexpr const char* kNewCardsSound = "newCardsAnimationEffect.mp3";

// The tests share one order: write a catalogue, hold some cards, open a book, then read what it
// shows through the keys of its layout. The book takes its albums and counts when it is made, so
// the catalogue and the held cards have to be ready first.
class SuperCardsBookTest : public cardstest::SuperCardsFixture {
protected:
    void SetUp() override {
        cardstest::SuperCardsFixture::SetUp();
        // The frame size is set before the scene is made, so that the book is laid out for this
        // size.
        setFrame(1664.f, 640.f);
        scene = runScene();
        installPackagePictures();
        // This lets a catalogue written to the writable folder be found by its plain file name.
        qx::FileUtils::getInstance()->addSearchPath(writablePath());
        // The help has been seen unless a case says otherwise.
        AppSettings::setDidSeenSuperCardsFirstTimeExperience(true);
    }

    // Albums are counted from 1, as the cover slots are, so on the first page slot 3 holds album3.
    static std::string albumName(int album) { return "album" + std::to_string(album); }
    // Cards are counted from 1 too, which makes card_1_5 the one in the slot ALBUM_CARD_5.
    static std::string cardName(int album, int card) {
        return "card_" + std::to_string(album) + "_" + std::to_string(card);
    }
    // A catalogue of that many albums with that many cards each (plus an inactive album), and their pictures.
    void writeCatalogue(int albums, int cardsPerAlbum) {
        std::string plist =
            R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>albums</key><array>)";
        // The loop runs one past the number asked for, and that extra album is the inactive one:
        // for 2 albums it writes album1, album2 and a switched-off album3.
        for (int album = 1; album <= albums + 1; ++album) {
            const bool active = album <= albums;
            plist += "<dict><key>name</key><string>" + albumName(album) + "</string><key>isActive</key><string>" +
                     (active ? "1" : "0") + "</string><key>description</key><string>Prize of " + albumName(album) +
                     "</string><key>cards</key><array>";
            for (int card = 1; card <= cardsPerAlbum; ++card) {
                plist += "<dict><key>name</key><string>" + cardName(album, card) + "</string></dict>";
                // The switched-off album gets no card pictures and no cover, since the book is not
                // to show it.
                if (active) {
                    installPicture(cardName(album, card) + "_front", 150, 210);
                    installPicture(cardName(album, card) + "_back", 150, 210);
                }
            }
            plist += "</array></dict>";
            if (active) installPicture(albumName(album) + "_album_theme", 220, 220);
        }
        writeFile("super_cards_info.plist", plist + "</array></dict></plist>");
    }
    // The seen flag is set after the card has been added, so the value asked for here is the one
    // that stands.
    static void hold(const std::string& card, int copies = 1, bool seen = true) {
        AppSettings::addItemToCollection(kCards, card, copies, false, false);
        AppSettings::setIsSeenSuperCard(card, seen);
    }
    // A null book is passed on to the caller and not added, as the case with the missing layout
    // needs.
    SuperCardsBookLayer* openBook() {
        SuperCardsBookLayer* book = SuperCardsBookLayer::create();
        if (book) scene->addChild(book);
        return book;
    }
    // The slot is a place on the current page, from 1 to 6, and not an album number. The result is
    // null when the layout has no cover button under that key.
    static SuperCardsAlbumThemeButton* cover(SuperCardsBookLayer* book, int slot) {
        return dynamic_cast<SuperCardsAlbumThemeButton*>(
            book->getLayout()->getElementByKey("ALBUM_THEME_" + std::to_string(slot)));
    }
    // A key the layout lacks counts as hidden, so a check that something is not shown also passes
    // when the element does not exist.
    static bool shown(SuperCardsBookLayer* book, const char* key) {
        qx::Node* node = book->getLayout()->getElementByKey(key);
        return node && node->isVisible();
    }
    static std::string text(SuperCardsBookLayer* book, const char* key) {
        auto* label = dynamic_cast<qx::LabelBMFont*>(book->getLayout()->getElementByKey(key));
        return label ? label->getString() : "<no label>";
    }
    size_t plays(const std::string& ending) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            // The length is compared first, because the subtraction after it would wrap round for
            // a path shorter than the ending.
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.size() >= ending.size() &&
                event.path.compare(event.path.size() - ending.size(), ending.size(), ending) == 0) {
                ++count;
            }
        }
        return count;
    }
    // Direct children alone are searched, not the whole tree. The result is a copy of the list as
    // it was, so its pointers are stale once a child has been removed.
    template <typename T>
    static std::vector<T*> childrenOf(qx::Node* node) {
        std::vector<T*> found;
        for (qx::Node* child : node->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
        return found;
    }
    // The cover is activated directly, without a touch. The result is null when no page opened and
    // also when more than one did, so a page opened twice fails the caller's check.
    SuperCardsAlbumLayer* openAlbum(SuperCardsBookLayer* book, int slot) {
        SuperCardsAlbumThemeButton* button = cover(book, slot);
        if (!button || !button->getCoverItem()) return nullptr;
        button->getCoverItem()->activate();
        advance();  // the page opens the frame after its pictures are decoded
        std::vector<SuperCardsAlbumLayer*> pages = childrenOf<SuperCardsAlbumLayer>(book);
        return pages.size() == 1 ? pages[0] : nullptr;
    }

    qx::Scene* scene = nullptr;
};

// Each row opens a new book on its own catalogue and looks at one page. An empty catalogue still
// has one page, labelled "1/1", with its six slots hidden.
TEST_F(SuperCardsBookTest, PagesTheCoversSixAtATime) {
    struct Case {
        int albums;
        int pages;
        int page;  // the page looked at, zero-based
        std::vector<bool> slots;
        bool left;
        bool right;
        bool indication;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, 0, {false, false, false, false, false, false}, false, false, false, "1/1"},
        {6, 1, 0, {true, true, true, true, true, true}, false, false, false, "1/1"},
        {7, 2, 0, {true, true, true, true, true, true}, false, true, true, "1/2"},
        {7, 2, 1, {true, false, false, false, false, false}, true, false, true, "2/2"},
        {13, 3, 1, {true, true, true, true, true, true}, true, true, true, "2/3"},
        {13, 3, 2, {true, false, false, false, false, false}, true, false, true, "3/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.albums) + " albums, page " + std::to_string(c.page + 1));
        // The catalogue service is shared and outlives a book. It is released before the new file
        // is written, so that the next book reads that file and not the albums of the last case.
        SuperCardsMetaDataService::releaseSharedService();
        writeCatalogue(c.albums, 2);
        SuperCardsBookLayer* book = openBook();
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->getItems().size(), static_cast<size_t>(c.albums)) << "the inactive album is left out";
        EXPECT_EQ(book->getPageCount(), c.pages);
        book->setPageWithIndex(c.page);
        EXPECT_EQ(book->getCurrentPage(), c.page);
        for (int slot = 1; slot <= 6; ++slot) {
            const std::string key = "ALBUM_THEME_" + std::to_string(slot);
            EXPECT_EQ(shown(book, key.c_str()), c.slots[slot - 1]) << key;
            if (c.slots[slot - 1]) {
                ASSERT_NE(cover(book, slot), nullptr);
                // The page is counted from 0 and the slot from 1: the second page of 7 albums
                // shows album 1 * 6 + 1 = 7 in its first slot.
                EXPECT_EQ(cover(book, slot)->getAlbumName(), albumName(c.page * 6 + slot));
            }
        }
        EXPECT_EQ(shown(book, "PAGE_LEFT_BTN"), c.left);
        EXPECT_EQ(shown(book, "PAGE_RIGHT_BTN"), c.right);
        EXPECT_EQ(shown(book, "PAGE_INDICATION"), c.indication);
        // The label is kept up to date even when the page indication around it is hidden, as with
        // 6 albums.
        EXPECT_EQ(text(book, "PAGE_INDICATION_LABEL"), c.label);
        // The book is taken away before the next case, so that one book at a time stands in the
        // scene.
        book->removeFromParentAndCleanup(true);
    }
}

TEST_F(SuperCardsBookTest, TheArrowsTurnOnePageAndStayAtTheEnds) {
    writeCatalogue(13, 1);
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    struct Step {
        bool right;
        int page;
    };
    // From page 0 a press to the left stays there, two to the right reach page 2, a third stays on
    // it, and the last goes back to page 1.
    const Step steps[] = {{false, 0}, {true, 1}, {true, 2}, {true, 2}, {false, 1}};
    // The sounds played so far are counted first, and each press must then add exactly one.
    size_t sounds = plays(kTabSound);
    for (const Step& step : steps) {
        if (step.right) {
            book->turnPageRight();
        } else {
            book->turnPageLeft();
        }
        EXPECT_EQ(book->getCurrentPage(), step.page);
        EXPECT_EQ(plays(kTabSound), ++sounds) << "every press sounds, at the ends too";
    }
    EXPECT_EQ(text(book, "PAGE_INDICATION_LABEL"), "2/3");

    // A real tap on the right arrow, which answers over a larger area than its picture.
    advanceSeconds(0.5);
    qx::Node* right = book->getLayout()->getElementByKey("PAGE_RIGHT_BTN");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getTag(), SuperCardsBookLayer::kRightTag);
    // The touch area is 1.4 times 70, that is 98 wide.
    EXPECT_FLOAT_EQ(right->getContentSize().width, 1.4f * 70.f);
    tapCentreOf(right);
    // The steps above ended on page 1, so the tap leads to page 2, the last one.
    EXPECT_EQ(book->getCurrentPage(), 2);
}

TEST_F(SuperCardsBookTest, TheProgressCountsEveryCardHeldOfTheAlbumsShown) {
    struct Case {
        int albums;
        int cards;
        int held;
        int heldSwitchedOff;  // cards held of the album the catalogue switched off, and of one no longer in it
        float percent;
        const char* label;
    };
    // 3 of 16 cards are 18.75 percent and the bar shows 18: the fraction is cut off, not rounded.
    // With no album shown there is nothing to divide by, and the result must be 0 with "0/0".
    const Case cases[] = {{2, 8, 3, 0, 18.f, "3/16"}, {2, 8, 16, 0, 100.f, "16/16"}, {0, 0, 0, 0, 0.f, "0/0"},
                          {2, 8, 3, 4, 18.f, "3/16"}, {2, 8, 16, 8, 100.f, "16/16"}, {1, 8, 8, 8, 100.f, "8/8"},
                          {0, 8, 0, 8, 0.f, "0/0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " with " + std::to_string(c.heldSwitchedOff) + " switched off");
        SuperCardsMetaDataService::releaseSharedService();
        writeCatalogue(c.albums, c.cards);
        // The cards are dealt out eight to an album: i = 7 gives card_1_8 and i = 8 gives
        // card_2_1.
        for (int i = 0; i < c.held; ++i) hold(cardName(1 + i / 8, 1 + i % 8));
        // The album after the last active one is the switched-off one, so these cards are held but
        // must change neither number of the label.
        for (int i = 0; i < c.heldSwitchedOff; ++i) hold(cardName(c.albums + 1, 1 + i % 8));
        // This name stands in no album of the catalogue at all, and must be left out of the count
        // as well.
        if (c.heldSwitchedOff > 0) hold("card_of_a_retired_album");
        SuperCardsBookLayer* book = openBook();
        ASSERT_NE(book, nullptr);
        auto* bar = dynamic_cast<qx::ProgressTimer*>(book->getLayout()->getElementByKey("CARDS_PROGRESSBAR_BAR"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.percent);
        EXPECT_EQ(bar->getType(), qx::ProgressTimer::Type::BAR);
        EXPECT_EQ(bar->getMidpoint(), qx::Vec2(0.f, 0.f)) << "it fills from the left";
        EXPECT_EQ(text(book, "CARDS_PROGRESSBAR_BG_LABEL"), c.label);
        book->removeFromParentAndCleanup(true);
        // The held cards outlast the book, so they are cleared here or they would count in the
        // next case.
        AppSettings::resetCollection(kCards);
    }
}

TEST_F(SuperCardsBookTest, ACoverCountsItsCardsAgainstEightAndMarksUnseenOnes) {
    struct Case {
        int cards;
        std::vector<int> held;
        std::vector<int> unseen;
        const char* count;
        bool newMark;
    };
    // The 8 is fixed and does not follow the album's size: albums of 5 and of 10 cards both read
    // "3/8". In the third row card 9 lies past the eighth and is still counted, giving "2/8".
    const Case cases[] = {
        {5, {1, 2, 3}, {}, "3/8", false},
        {10, {1, 2, 3}, {}, "3/8", false},
        {10, {2, 9}, {9}, "2/8", true},
        {8, {}, {}, "0/8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SuperCardsMetaDataService::releaseSharedService();
        AppSettings::resetCollection(kCards);
        writeCatalogue(1, c.cards);
        for (int card : c.held) hold(cardName(1, card));
        // hold() has just marked these cards as seen, so the unseen ones are turned back
        // afterwards; the other order would lose the new mark.
        for (int card : c.unseen) AppSettings::setIsSeenSuperCard(cardName(1, card), false);
        SuperCardsBookLayer* book = openBook();
        ASSERT_NE(book, nullptr);
        SuperCardsAlbumThemeButton* button = cover(book, 1);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getCountLabel(), nullptr);
        EXPECT_EQ(button->getCountLabel()->getString(), c.count);
        // The mark has to exist in both cases, and just its visibility tells whether a card is
        // unseen.
        ASSERT_NE(button->getNewIndication(), nullptr);
        EXPECT_EQ(button->getNewIndication()->isVisible(), c.newMark);
        book->removeFromParentAndCleanup(true);
    }
}

TEST_F(SuperCardsBookTest, TheHelpOpensByItselfOnceAndNeverTwiceAtATime) {
    writeCatalogue(1, 1);
    // This takes back what SetUp stored, so that the book counts as the first one the player
    // opens.
    AppSettings::setDidSeenSuperCardsFirstTimeExperience(false);
    const std::string reported = "[eventTag: SUPER_CARDS_CARD_INFO_BUTTON_PRESSED]";

    SuperCardsBookLayer* first = openBook();
    ASSERT_NE(first, nullptr);
    // No time has passed since the book was added: the first help is there at once, while one
    // opened by a press comes a frame later.
    std::vector<SuperCardsInfoLayer*> help = childrenOf<SuperCardsInfoLayer>(first);
    ASSERT_EQ(help.size(), 1u) << "the first book opens the help";
    EXPECT_EQ(help[0]->getZOrder(), SuperCardsBookLayer::kInfoZOrder);
    // The help pops up from 0.7 of its size and has reached full size after 0.2 s.
    EXPECT_FLOAT_EQ(help[0]->getScale(), 0.7f);
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(help[0]->getScale(), 1.f);
    // The flag is stored while the help is still open, so it does not depend on the player closing
    // it.
    EXPECT_TRUE(AppSettings::getDidSeenSuperCardsFirstTimeExperience());
    // The help that opens by itself is reported like a pressed one. Later a press while it is open
    // adds nothing, and the two quick presses add one, which makes 2.
    EXPECT_EQ(logCount(reported), 1u);
    EXPECT_TRUE(first->isInfoShown());

    first->onInfoPressed();
    EXPECT_EQ(childrenOf<SuperCardsInfoLayer>(first).size(), 1u) << "pressed while it is open: nothing";
    EXPECT_EQ(logCount(reported), 1u);

    help[0]->onClose(nullptr);
    EXPECT_FALSE(first->isInfoShown());
    // At the second press the help is not yet a child of the book, so looking for an open one
    // would not be enough: the opening under way has to count too.
    first->onInfoPressed();
    first->onInfoPressed();  // a second press while its pictures decode
    advance();
    EXPECT_EQ(childrenOf<SuperCardsInfoLayer>(first).size(), 1u) << "closed, it opens again on a press, once";
    EXPECT_EQ(logCount(reported), 2u);
    first->removeFromParentAndCleanup(true);

    // A new book reads the stored flag, so neither a help layer nor a help marked as shown is
    // expected.
    SuperCardsBookLayer* second = openBook();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(childrenOf<SuperCardsInfoLayer>(second).empty()) << "later books do not open it";
    EXPECT_FALSE(second->isInfoShown());
}

// The help opened by its button, either of its pages turned to, and a held card shown enlarged decode no picture
// in their frames, even after the texture cache's bound has let go of every picture nothing holds.
TEST_F(SuperCardsBookTest, TheHelpItsPagesAndAnEnlargedCardDecodeNothingInTheirFrames) {
    writeCatalogue(1, 8);
    // One card is held so that it lies face up on its page and can be enlarged at the end.
    hold(cardName(1, 1));
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Pictures left over in the cache would hide a decode, so they are dropped before the count is
    // read. From here to the closing of the help the count must not move.
    dropPicturesNoNodeHolds();
    const uint64_t decodes = cache->decodesInPlace();
    book->onInfoPressed();
    advance();
    std::vector<SuperCardsInfoLayer*> help = childrenOf<SuperCardsInfoLayer>(book);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    // The turns go right, left, right, so the pages are 2, 1 and 2. Dropping the pictures before
    // each turn means that a page cannot live on what an earlier turn left in the cache.
    for (int turn = 0; turn < 3; ++turn) {
        dropPicturesNoNodeHolds();
        if (turn % 2 == 0) {
            help[0]->onRight(nullptr);
        } else {
            help[0]->onLeft(nullptr);
        }
        EXPECT_EQ(help[0]->getPage(), turn % 2 == 0 ? 2 : 1);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << turn << ", the last: " << cache->lastDecodedInPlace();
    }
    help[0]->onClose(nullptr);

    SuperCardsAlbumLayer* page = openAlbum(book, 1);
    ASSERT_NE(page, nullptr);
    auto* card = dynamic_cast<SuperCard*>(page->getLayout()->getElementByKey("ALBUM_CARD_1"));
    ASSERT_NE(card, nullptr);
    dropPicturesNoNodeHolds();
    // The count is read again here, so that opening the album page is not measured, just the
    // enlarging of the card.
    const uint64_t beforeCard = cache->decodesInPlace();
    card->onClick(nullptr);
    // No frame passes between the click and this check: the enlarged card has to be there when the
    // click returns.
    ASSERT_EQ(childrenOf<SuperCardDisplayLayer>(page).size(), 1u);
    EXPECT_EQ(cache->decodesInPlace(), beforeCard) << "the last: " << cache->lastDecodedInPlace();
}

TEST_F(SuperCardsBookTest, AnAlbumPageShowsItsCardsAndMarksTheNewOnesSeen) {
    writeCatalogue(1, 8);
    // Card 1 is held three times and already seen, so it gets the copies badge. Cards 2 and 5 are
    // held once and unseen, so they get the new mark.
    hold(cardName(1, 1), 3);
    hold(cardName(1, 2), 1, false);
    hold(cardName(1, 5), 1, false);
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(cover(book, 1)->getNewIndication()->isVisible());

    // A real tap on the cover.
    advanceSeconds(0.5);
    qx::MenuItem* item = cover(book, 1)->getCoverItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getTag(), SuperCardsAlbumThemeButton::kCoverTag);
    // Declared before the page marks its new cards seen: their sparkles are among its pictures this once.
    const std::vector<std::string> declared = SuperCardsAlbumLayer::pictures(albumName(1));
    // The touch itself is tried here, where the other tests go through openAlbum. Its frames also
    // count towards the time before the new-cards sound.
    tapCentreOf(item);  // its last frame builds the page
    std::vector<SuperCardsAlbumLayer*> pages = childrenOf<SuperCardsAlbumLayer>(book);
    ASSERT_EQ(pages.size(), 1u);
    SuperCardsAlbumLayer* page = pages[0];
    size_t shownInPage = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(page, declared, &shownInPage), std::vector<std::string>());
    // Eight cards with a front and a back make 16 pictures. Asking for more than that keeps the
    // check above from passing on a page that shows nothing.
    EXPECT_GT(shownInPage, 16u);
    EXPECT_EQ(page->getAlbumName(), albumName(1));
    EXPECT_TRUE(logged("SuperCardsBookLayer::openAlbum - user opened album: album1"));
    EXPECT_FALSE(shown(book, "MY_ALBUM_BG"));
    // The covers stay in the book behind the page, so the mark has to go from the cover that was
    // opened before.
    EXPECT_FALSE(cover(book, 1)->getNewIndication()->isVisible()) << "the touched cover drops its mark";

    struct Expect {
        int card;
        bool faceUp;
        bool copies;
        bool newMark;
    };
    // A single copy gets no copies badge, as card 2 shows, and the cards not held, 3 and 8, lie
    // face down without either badge.
    const Expect expects[] = {{1, true, true, false},
                              {2, true, false, true},
                              {3, false, false, false},
                              {5, true, false, true},
                              {8, false, false, false}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(cardName(1, e.card));
        auto* card =
            dynamic_cast<SuperCard*>(page->getLayout()->getElementByKey("ALBUM_CARD_" + std::to_string(e.card)));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getCardName(), cardName(1, e.card));
        EXPECT_FLOAT_EQ(card->getScale(), SuperCardsAlbumLayer::kCardScale);
        // A card without an album page ignores taps, so this link is what lets a card on the page
        // be enlarged.
        EXPECT_EQ(card->getAlbumLayer(), page);
        EXPECT_EQ(card->isFaceUp(), e.faceUp);
        qx::MenuItem* face = card->getCardFace();
        // The face is loaded for cards lying face down too, so the badges can be looked up on it
        // in every row.
        ASSERT_NE(face, nullptr);
        // The first number is the tag of the copies badge, the second that of the new mark; both
        // have to match what SuperCard sets.
        EXPECT_EQ(face->getChildByTag(2212201) != nullptr, e.copies);
        EXPECT_EQ(face->getChildByTag(2212202) != nullptr, e.newMark);
    }
    EXPECT_EQ(SuperCardsTools::getNumberOfUnseenCards(), 0) << "the page marks its new cards seen";
    auto* description =
        dynamic_cast<qx::LabelBMFont*>(page->getLayout()->getElementByKey("ALBUM_THEME_PRIZE_NOTIFICATION_LABEL"));
    ASSERT_NE(description, nullptr);
    // The text comes from the album's description in the catalogue, where writeCatalogue put it.
    EXPECT_EQ(description->getString(), "Prize of album1");

    // The new-cards sound once, 1 s after the page opened (half a second has gone by the tap).
    advanceSeconds(0.9);
    // At 0.9 s the sound must not have come yet, at 1.1 s it has played once, and 3 s later it is
    // still that one time.
    EXPECT_EQ(plays(kNewCardsSound), 0u);
    advanceSeconds(0.2);
    EXPECT_EQ(plays(kNewCardsSound), 1u);
    advanceSeconds(3.0);
    EXPECT_EQ(plays(kNewCardsSound), 1u);

    // Opened again, nothing is new: no sound.
    page->onBack();
    ASSERT_TRUE(childrenOf<SuperCardsAlbumLayer>(book).empty());
    // Cards 2 and 5 were marked seen by the first visit, so this page has no new card and the
    // count of sounds has to stay at 1.
    SuperCardsAlbumLayer* again = openAlbum(book, 1);
    ASSERT_NE(again, nullptr);
    advanceSeconds(2.0);
    EXPECT_EQ(plays(kNewCardsSound), 1u);
}

TEST_F(SuperCardsBookTest, BackReturnsToTheCoversAndCloseLeavesTheBook) {
    writeCatalogue(2, 2);
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    // Closing the page takes the book off the scene, which could end it. This reference lets the
    // test ask for its parent afterwards.
    book->retain();
    SuperCardsAlbumLayer* page = openAlbum(book, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getAlbumName(), albumName(2));
    EXPECT_FALSE(shown(book, "MY_ALBUM_BG"));
    EXPECT_EQ(dynamic_cast<qx::MenuItem*>(page->getLayout()->getElementByKey("ALBUM_BACK_BTN"))->getTag(),
              SuperCardsAlbumLayer::kBackTag);

    page->onBack();
    // The page tells the book through a posted event: after the back event the page is gone and
    // the covers show again, with the book still in the scene.
    EXPECT_EQ(postCount(SuperCardsAlbumLayer::kBackEvent), 1u);
    EXPECT_TRUE(childrenOf<SuperCardsAlbumLayer>(book).empty());
    EXPECT_TRUE(shown(book, "MY_ALBUM_BG"));
    EXPECT_EQ(book->getParent(), scene);

    // The first page ended with its back button, so the pointer has to be set anew before it is
    // used again.
    page = openAlbum(book, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dynamic_cast<qx::MenuItem*>(page->getLayout()->getElementByKey("ALBUM_CLOSE_BTN"))->getTag(),
              SuperCardsAlbumLayer::kCloseTag);
    page->onClose();
    EXPECT_EQ(postCount(SuperCardsAlbumLayer::kCloseEvent), 1u);
    EXPECT_EQ(book->getParent(), nullptr) << "closing the page closes the book";
    book->release();
    // The book has gone: the events reach no one.
    qx::NotificationCenter::getInstance()->postNotification(SuperCardsAlbumLayer::kBackEvent);
    // A book still registered as an observer after its end would be called through a dead pointer
    // by these posts.
    qx::NotificationCenter::getInstance()->postNotification(SuperCardsInfoLayer::kCloseEvent);
}

TEST_F(SuperCardsBookTest, AnAlbumOfMoreCardsThanSlotsShowsTheCardsThatFit) {
    writeCatalogue(1, 9);
    // The card held is the one without a slot, and it is unseen, so the test can tell whether
    // leaving a card out also marks it as seen.
    hold(cardName(1, 9), 1, false);
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    SuperCardsAlbumLayer* page = openAlbum(book, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<SuperCard*>(page->getLayout()->getElementByKey("ALBUM_CARD_8")), nullptr);
    EXPECT_TRUE(logged("SuperCardsAlbumLayer::setCards - no slot 9 for card_1_9"));
    // The card is marked seen when its new mark is shown. Card 9 has no place on the page, so it
    // must still be counted as unseen.
    EXPECT_EQ(SuperCardsTools::getNumberOfUnseenCards(), 1) << "a card not shown stays new";
}

TEST_F(SuperCardsBookTest, ALayoutThatCannotBeUsedGivesNoBookOrPage) {
    writeCatalogue(1, 1);
    const std::string folder = packageFolder();
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // The album page's layout without its buttons: the book stays on its covers.
    ASSERT_TRUE(files->writeStringToFile(
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>isEmptyElement</key>)"
        R"(<string>1</string><key>tagText</key><string>ROOT</string></dict></plist>)",
        folder + std::string(SuperCardsAlbumLayer::kLayout) + "-hd.plist"));
    // The book itself is made without trouble: the page's layout is read when an album is opened,
    // not when the book is.
    SuperCardsBookLayer* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(openAlbum(book, 1), nullptr);
    EXPECT_TRUE(
        logged("SuperCardsAlbumLayer::addCentredLayout - the layout supercards_album_layer has no ALBUM_CLOSE_BTN"));
    // A refused page must leave the covers visible, or the player would be left with an empty
    // book.
    EXPECT_TRUE(shown(book, "MY_ALBUM_BG"));

    // Now the book's own layout is taken away, and creating a book has to give null instead of one
    // without its buttons.
    ASSERT_TRUE(files->removeFile(folder + std::string(SuperCardsBookLayer::kLayout) + "-hd.plist"));
    EXPECT_EQ(SuperCardsBookLayer::create(), nullptr);
    // The book's layout goes through the same check as the page's, which is why the log names the
    // album layer here. A layout file that is not there is reported by the button it fails to
    // give.
    EXPECT_TRUE(logged("SuperCardsAlbumLayer::addCentredLayout - the layout super_cards_book_layer has no CLOSE_BTN"));
}

}  // namespace
