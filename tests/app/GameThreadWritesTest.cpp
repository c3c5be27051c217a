// Files the game writes while the player plays (downloaded pictures and banners, the daily sale's and the
// out-of-coins offer's pictures, the ornaments' places, the shared screenshot) sync nothing on the game thread: the
// background file writer makes the synced replace, the game's own reads see the new file at once, and what reaches the
// disk is the same.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/DailySale.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "events/christmas/ChristmasTools.h"
#include "net/TaskManager.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"
#include "renderer/RenderTexture.h"
#include "social/ImageCapturer.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxService.h"
#include "store/promotions/PromoPopupLayer.h"
#include "support/GameTest.h"
#include "tools/SpecialTimedEvent.h"

namespace {

using qx::SyncCounters;

class GameThreadWritesTest : public qxtest::GameTest {};

// Each row runs the game's own write path, then three things are checked: the sync count right
// after the call, the count again once the background writer is idle, and the bytes in the file. A
// new kind of file written during play belongs here as one more row.
TEST_F(GameThreadWritesTest, PicturesAndPlacesAreWrittenOffTheGameThread) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string png = pngBytes(40, 20);
    // The result is left to the autorelease pool, so a row may pass it straight on but must not
    // release it.
    auto download = [&png](const std::string& path) {
        auto* result = new ImageParameters(path, 0, "", png);
        result->autorelease();
        return result;
    };
    struct Case {
        const char* what;
        std::function<std::string()> write;  // the file it wrote; checked for what it holds afterwards
        std::string expected;                // "" when only its being there counts
    };
    // The rows capture locals of this test by reference and are run in order in the loop below.
    // The screenshot comes last because it starts a scene.
    const Case cases[] = {
        {"a promotion's picture",
         [&] {
             const std::string url = "https://127.0.0.1/promo/picture.png";
             // Holds a reference, so the sprite handed to the callback is still alive when it is
             // checked.
             qx::RefPtr<qx::Sprite> sprite;
             PromoPopupLayer::spriteFromDownload(nullptr, download(""), url, "test",
                                                 [&sprite](qx::Sprite* made) { sprite = made; });
             // The sprite is looked at only after finished decodes have been handed over, because
             // the callback may not have run before that.
             handOverDecodes();
             EXPECT_NE(sprite.get(), nullptr);
             // No path is handed in here, so the row asks for the one derived from the link, using
             // the same link the picture was requested with.
             return LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, url);
         },
         png},
        {"a machine's banner",
         [&] {
             const std::string path = writablePath() + "banners/retro.png";
             auto* reply = new HttpResponse(200, png, "retro", path);
             reply->autorelease();
             TaskManager::getTaskManager()->responseDownloadBanner(reply);
             // Asked before the loop waits for the writer, so this shows that the game finds the
             // file while its write may still be pending.
             EXPECT_TRUE(files->isFileExist(path));
             return path;
         },
         png},
        {"an inbox message's picture",
         [&] {
             const std::string path = writablePath() + "inbox-picture.png";
             InboxService::sharedService()->onMessageImageLoaded(download(path), 0);
             EXPECT_TRUE(files->isFileExist(path));
             return path;
         },
         png},
        {"an event's popup picture",
         [&] {
             const std::string path = writablePath() + "event-popup.png";
             SpecialTimedEvent* event = SpecialTimedEvent::createWithEventType(
                 1, 600.f, 1.f, "https://127.0.0.1/popup.png", "", "event", "event-1", {});
             event->onPopupImageDownloaded(download(path));
             return path;
         },
         png},
        {"the daily sale's lobby picture",
         [&] {
             // The name has to be known before the reply arrives, and it matches the last part of
             // the path below.
             DailySale::getInstance()->setSalePromoImageName("sale-promo.png");
             const std::string path = writablePath() + "sale-promo.png";
             auto* reply = new HttpResponse(200, png, "SaleBackgroundImage", path);
             reply->autorelease();
             TaskManager::getTaskManager()->responseSalePromoImage(reply);
             EXPECT_TRUE(DailySale::getInstance()->isSaleBackgroundImageSaved());
             EXPECT_TRUE(files->isFileExist(path));
             return path;
         },
         png},
        {"the out-of-coins offer's picture",
         [&] {
             const std::string path = writablePath() + "no-more-coins.png";
             TaskManager::getTaskManager()->saveDynamicNoMoreCoinsImageParams(download(path));
             EXPECT_TRUE(files->isFileExist(path));
             return path;
         },
         png},
        {"an ornament's place on the tree",
         [] {
             ChristmasTools::saveOrnament("ChristmasHomeOrnament01", qx::Vec2(120.f, 80.f));
             // Read back at once, without waiting for the writer, as the game would when it
             // redraws the tree.
             EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament01"), qx::Vec2(120.f, 80.f));
             return ChristmasTools::getOrnamentFilePath();
         },
         ""},
        {"the shared screenshot",
         [&] {
             // The capture needs a running scene to draw.
             runScene();
             EXPECT_TRUE(
                 ImageCapturer::sharedInstance()->saveImageToDevice(ImageCapturer::sharedInstance()->captureScreen()));
             return ImageCapturer::screenshotPath();
         },
         ""},
    };
    // Marks this thread as the game thread before any count is read, since the counter is about
    // syncs made on that thread.
    SyncCounters::setGameThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each row, so a failure points at the row that caused it.
        const uint64_t syncs = SyncCounters::gameThreadFileSyncs();
        const std::string path = c.write();
        EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), syncs);
        // After this wait the second comparison covers the whole write, and the read below gets
        // the finished file.
        qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
        EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), syncs);
        const std::vector<uint8_t> written = files->getFileData(path);
        EXPECT_FALSE(written.empty()) << path;
        if (!c.expected.empty()) {
            // Compares all the bytes, so a shortened or re-encoded picture fails too.
            EXPECT_EQ(std::string(written.begin(), written.end()), c.expected);
        }
    }
    // The image saver reads the screenshot file itself: it is handed the path once the file is on the disk.
    runFrames(2);
    // Exactly one call is expected, because a single row saves a screenshot.
    EXPECT_EQ(qx::JniHelper::countCalls(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod), 1u);
}

}  // namespace
