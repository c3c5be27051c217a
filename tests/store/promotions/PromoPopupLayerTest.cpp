// What every offer popup does the same way: where its picture is saved, when it is ready, how it counts as
// an open popup, that it closes once, and the analytics text of a press.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "nodes/Scene.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/BackgroundWriterGate.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"

namespace {

// Exercises what the offer popups share through a minimal subclass. A popup's path runs from
// create and loadPromoImage through setImageTexture and the handed-over decode to addChild, show
// and finally closePromo or plain removal, and the tests step in at different points of it. A
// ReadyCounter listens for the ready notification. The open-popup count and the shown flag of a
// kind are shared state outside the popup, so the count is compared with a value read beforehand
// and TearDown clears the flag.
constexpr const char* kReady = "TEST_PROMO_READY";

// The least popup: the informational kind's flag, its own ready notification.
class TestPromoPopup : public PromoPopupLayer {
public:
    // Null when the base's setup fails. Otherwise the popup is autoreleased, so a test that runs
    // frames before giving it a parent has to hold its own reference.
    static TestPromoPopup* create() {
        auto* popup = new TestPromoPopup();
        if (popup->initPromoPopup()) {
            popup->autorelease();
            return popup;
        }
        delete popup;
        return nullptr;
    }
    PromoKind promoKind() const override { return PromoKind::Informational; }
    void startCountdown() { schedule(schedule_selector(TestPromoPopup::tick), 1.f); }
    void tick(float) { ++ticks; }
    int ticks = 0;
    const char* readyEvent() const override { return kReady; }
};

// Derives from qx::Ref because the notification centre calls its observers through a selector on
// that type.
class ReadyCounter : public qx::Ref {
public:
    void onReady(qx::Ref*) { ++count; }
    int count = 0;
};

}  // namespace

class PromoPopupLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        // Starts with one reference, owned by the fixture and given up in TearDown.
        counter = new ReadyCounter();
        qx::NotificationCenter::getInstance()->addObserver(counter, notification_selector(ReadyCounter::onReady),
                                                           kReady);
    }
    void TearDown() override {
        // Unregistered before the release, or the notification centre would be left pointing at a
        // freed counter.
        qx::NotificationCenter::getInstance()->removeAllObservers(counter);
        counter->release();
        // Tests here set the flag by hand on a shared manager, and one left set would carry over
        // into the next test.
        PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::Informational, false);
        qxtest::GameTest::TearDown();
    }

    // The popup as the download answers it with these bytes (none: the fetch failed).
    void deliver(TestPromoPopup* popup, const std::string& link, const std::string* bytes) {
        // The link has to be known before the bytes arrive, since the saved file is named after it
        // and not after the response.
        popup->loadPromoImage(link);
        if (!bytes) {
            // A failed fetch reaches the popup as a null picture.
            popup->setImageTexture(nullptr);
            return;
        }
        auto* picture = new ImageParameters(writablePath() + "offer.png", 0, "", *bytes);
        picture->autorelease();
        popup->setImageTexture(picture);
        // The decoding runs on worker threads; until its result is handed over the popup still
        // counts as not loaded.
        handOverDecodes();
    }

    ReadyCounter* counter = nullptr;
};

TEST_F(PromoPopupLayerTest, PicturesGoToTheirOwnFolderNamedByTheWholeLink) {
    const std::string folder = writablePath() + "promoImages/";
    const std::string a = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, "https://cdn.one/a/offer.png");
    const std::string b = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, "https://cdn.two/b/offer.png");
    EXPECT_NE(a, b) << "two links ending alike share no file";
    // rfind with position 0 can match only at the start, so this checks that the path begins with
    // the folder.
    EXPECT_EQ(a.rfind(folder, 0), 0u);
    EXPECT_EQ(a.substr(a.size() - 4), ".png");

    struct Case {
        const char* link;
        const char* ending;
    };
    // The ending is taken without the query or fragment and in lower case, so "PIC.JPG?v=3" gives
    // ".jpg". An ending that is not a picture's, such as ".db", is dropped.
    for (const Case& c : std::vector<Case>{{"https://cdn/x/PIC.JPG?v=3", ".jpg"},
                                           {"https://cdn/x/../../store.db", ""},
                                           {"https://cdn/x/offer.jpeg#top", ".jpeg"},
                                           {"https://cdn/x/noextension", ""}}) {
        SCOPED_TRACE(c.link);
        const std::string path = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, c.link);
        ASSERT_EQ(path.rfind(folder, 0), 0u);
        const std::string name = path.substr(folder.size());
        // With no slash in the name, the "../" parts of a link cannot lead out of the folder.
        EXPECT_EQ(name.find('/'), std::string::npos);
        // The name made from the link is 64 characters long; what follows is the ending, or
        // nothing.
        EXPECT_EQ(name.substr(64), c.ending);
    }
    EXPECT_EQ(LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, ""), "");
}

TEST_F(PromoPopupLayerTest, APopupIsReadyOnceItsOwnPictureIsInAndNeverWithout) {
    const std::string picture = pngBytes();
    const std::string notAPicture = "<html>";
    struct Case {
        const char* name;
        const std::string* bytes;
        bool loaded;
    };
    for (const Case& c : std::vector<Case>{
             {"failed fetch", nullptr, false}, {"not a picture", &notAPicture, false}, {"a picture", &picture, true}}) {
        SCOPED_TRACE(c.name);
        counter->count = 0;
        TestPromoPopup* popup = TestPromoPopup::create();
        // The case's name goes into the link, so the cases do not share a saved file.
        const std::string link = std::string("https://cdn/") + c.name + "/offer.png";
        deliver(popup, link, c.bytes);
        EXPECT_EQ(popup->isImageLoaded(), c.loaded);
        EXPECT_EQ(counter->count, c.loaded ? 1 : 0);
        EXPECT_EQ(popup->getPromoPicture() != nullptr, c.loaded);
        if (c.loaded) {
            // The bytes are found unchanged under the path made from the link.
            EXPECT_EQ(qx::FileUtils::getInstance()->getStringFromFile(
                          LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, link)),
                      picture);
            EXPECT_FALSE(qx::FileUtils::getInstance()->isFileExist(writablePath() + "offer.png"))
                << "nothing is written where the download's own name points";
            // The same popup is given its picture again, and observers must not be told a second
            // time.
            deliver(popup, link, &picture);
            EXPECT_EQ(counter->count, 1) << "ready once";
        }
    }
}

TEST_F(PromoPopupLayerTest, ADownloadedPictureIsDecodedOnTheWorkersAndTheNewOneShowsEachTime) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const std::string link = "https://cdn/again/offer.png";
    const std::string path = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, link);
    // Marks this thread as the game thread, on which the checks below allow no decoding.
    qx::SyncCounters::setGameThread();
    // The popup of a download of the link, and the size of the picture it shows.
    auto delivered = [&](int width, int height) {
        counter->count = 0;
        qx::RefPtr<TestPromoPopup> popup(TestPromoPopup::create());
        popup->loadPromoImage(link);
        qx::RefPtr<ImageParameters> picture(
            new ImageParameters(writablePath() + "offer.png", 0, "", pngBytes(width, height)));
        // Gives up the reference from new, leaving the RefPtr as the holder.
        picture->release();
        const uint64_t inPlace = cache->decodesInPlace();
        popup->setImageTexture(picture.get());
        EXPECT_FALSE(popup->isImageLoaded()) << "placed once decoded, in a later frame";
        EXPECT_EQ(counter->count, 0);
        handOverDecodes();
        EXPECT_TRUE(popup->isImageLoaded());
        EXPECT_EQ(counter->count, 1);
        EXPECT_EQ(cache->decodesInPlace(), inPlace) << "nothing decoded on the game thread";
        qx::Sprite* shown = popup->getPromoPicture();
        return shown ? qx::Size(shown->getTexture()->getPixelsWide(), shown->getTexture()->getPixelsHigh())
                     : qx::Size();
    };
    EXPECT_EQ(delivered(200, 100), qx::Size(200, 100));
    // The cache knows the picture as it is on the disk.
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    // With the write finished, this puts the 200 by 100 picture into the cache under the path that
    // the next download of the link will use.
    ASSERT_NE(cache->addImage(path), nullptr);

    // The same link downloaded again with another picture (a machine's tab at each visit) while the disk still
    // holds the last one (its write waits for the background writer): the popup shows the picture just saved,
    // not the one the cache kept.
    qxtest::BackgroundWriterGate gate;
    // The size differs from the first, so a stale picture from the cache or the disk would show as
    // 200 by 100.
    EXPECT_EQ(delivered(60, 30), qx::Size(60, 30));
}

// The count goes up at show and comes back when the popup has left, however often closePromo is
// called.
TEST_F(PromoPopupLayerTest, APopupCountsAsOpenFromItsDisplayAndClosesOnce) {
    qx::Scene* scene = runScene();
    const int before = g_nNumOfOpenPopups;
    PromotionsManager* manager = PromotionsManager::getPromotionsManager();

    // Held in a list and dropped unshown: never counted.
    {
        qx::RefPtr<TestPromoPopup> waiting(TestPromoPopup::create());
        EXPECT_EQ(g_nNumOfOpenPopups, before);
    }
    EXPECT_EQ(g_nNumOfOpenPopups, before);

    TestPromoPopup* popup = TestPromoPopup::create();
    // Set by hand, in the role the manager has when it shows an offer.
    manager->setPromoShown(PromoKind::Informational, true);
    scene->addChild(popup);
    EXPECT_EQ(g_nNumOfOpenPopups, before) << "placed but not yet shown";
    popup->show();
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);

    popup->retain();
    popup->closePromo();
    // The second call must change nothing; a repeated close would take the count below its
    // starting value.
    popup->closePromo();
    EXPECT_TRUE(popup->isClosing());
    // Closing starts a slide, so the popup is still on the scene right after the call.
    EXPECT_EQ(popup->getParent(), scene);
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(g_nNumOfOpenPopups, before) << "its count given back";
    EXPECT_FALSE(manager->isPromoShown(PromoKind::Informational));
    popup->release();
}

// Covers a popup removed without closePromo. It may clear its kind's flag only if it was shown,
// and then just once.
TEST_F(PromoPopupLayerTest, AShownPopupLeavingItsScreenUnclosedGivesItsKindBackOnce) {
    struct Case {
        const char* what;
        bool shown;
        bool flagAfterLeaving;
    };
    const Case cases[] = {
        {"shown, its screen replaced", true, false},
        {"placed but never shown: the flag is another popup's", false, true},
    };
    PromotionsManager* manager = PromotionsManager::getPromotionsManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::Scene* scene = runScene();
        qx::RefPtr<TestPromoPopup> popup(TestPromoPopup::create());
        manager->setPromoShown(PromoKind::Informational, true);
        scene->addChild(popup.get());
        if (c.shown) popup->show();
        // Stands for a screen that goes away with the popup still on it.
        popup->removeFromParentAndCleanup(true);
        EXPECT_EQ(manager->isPromoShown(PromoKind::Informational), c.flagAfterLeaving);

        // The next offer of the kind is up: the first popup, back on a screen and gone again, leaves it alone.
        manager->setPromoShown(PromoKind::Informational, true);
        // Put back without show. A popup that has given its flag back, or never had it, must not
        // clear the one now set for another offer.
        scene->addChild(popup.get());
        popup->removeFromParentAndCleanup(true);
        EXPECT_TRUE(manager->isPromoShown(PromoKind::Informational));
        manager->setPromoShown(PromoKind::Informational, false);
    }
}

TEST_F(PromoPopupLayerTest, AListedPopupsTimersWaitUntilItIsShown) {
    qx::Scene* scene = runScene();
    TestPromoPopup* popup = TestPromoPopup::create();
    // Keeps the popup alive through the frames below while it has no parent.
    qx::RefPtr<TestPromoPopup> listed(popup);
    popup->startCountdown();
    advanceSeconds(5.0);
    EXPECT_EQ(popup->ticks, 0) << "a countdown of an offer waiting in its list does not run";
    scene->addChild(popup);
    popup->show();
    advanceSeconds(2.5);
    // At one tick a second, 2.5 seconds give ticks at 1 and 2. The 5 seconds spent waiting are not
    // made up.
    EXPECT_EQ(popup->ticks, 2);
    popup->removePromo();
}

TEST_F(PromoPopupLayerTest, ThePressTextIsWrittenAsJson) {
    // The text is a "parameters=" prefix followed by a JSON object. A quote in an id is escaped,
    // as the next check shows, and an empty placement is written as an empty string, not left out.
    EXPECT_EQ(PromoPopupLayer::promoActionParameters("42", "store_open"),
              R"(parameters={"promoId":"42","placement":"store_open"})");
    EXPECT_EQ(PromoPopupLayer::promoActionParameters("a\"b", ""), R"(parameters={"promoId":"a\"b","placement":""})");
}
