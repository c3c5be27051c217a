// What a share uses of the social network: the screen captured into a render texture and saved for the
// post or the device's pictures, and the downloaded player picture written and announced with its path.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/ImageParameters.h"
#include "data/String.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/RenderTexture.h"
#include "social/FacebookManager.h"
#include "social/ImageCapturer.h"
#include "support/GameTest.h"

namespace {

class SocialShareTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
    }
    qx::Scene* scene = nullptr;
};

TEST_F(SocialShareTest, TheCaptureHoldsTheRunningSceneAndThePostSavesIt) {
    auto* square = qx::LayerColor::create(qx::Color4B(255, 0, 0, 255), 40, 40);
    square->setPosition(200, 100);
    scene->addChild(square);
    advance();
    qx::RenderTexture* shot = ImageCapturer::sharedInstance()->captureScreen();
    ASSERT_NE(shot, nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_EQ(shot->getSizeInPoints(), win);
    EXPECT_EQ(shot->readPixel(220, 120), qx::Color4B(255, 0, 0, 255));
    // The square covers x from 200 to 240 and y from 100 to 140, so the first point lies at its
    // centre and this one 20 to the right of its edge. Zero alpha shows that the texture is
    // transparent where the scene draws nothing.
    EXPECT_EQ(shot->readPixel(260, 120).a, 0);

    EXPECT_TRUE(ImageCapturer::sharedInstance()->postImageOnFB(shot, "title", "description", ""));
    EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(writablePath() + ImageCapturer::kSharedPictureFile));
    EXPECT_FALSE(ImageCapturer::sharedInstance()->postImageOnFB(nullptr, "title", "description", ""));
}

// A save and a post both write the one screenshot file and hand its full path on: a save to the Java half's
// image saver, a post to the social-network manager. Without a picture neither hands anything on.
TEST_F(SocialShareTest, TheSaveAndThePostWriteTheScreenshotAndHandItsPathOn) {
    qx::JniHelper::registerStandIn(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod,
                                   ImageCapturer::kImageSaverSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    auto savedPaths = [this] {
        std::vector<std::string> paths;
        for (const qx::JniCall& call : jniCalls()) {
            // Calls without arguments are passed over, because the path is read from the first
            // one.
            if (call.className == ImageCapturer::kImageSaverClass && !call.args.empty()) {
                paths.push_back(call.args[0].asString());
            }
        }
        return paths;
    };
    // The name is spelled out here so that a change of the file's name in the capturer fails the
    // test.
    const std::string path = writablePath() + "ChristmasScreenshot.jpg";
    EXPECT_EQ(ImageCapturer::screenshotPath(), path);
    ImageCapturer* capturer = ImageCapturer::sharedInstance();
    // The null picture comes before any save, while the file's absence can still show that nothing
    // was written.
    EXPECT_FALSE(capturer->saveImageToDevice(nullptr));
    EXPECT_TRUE(savedPaths().empty());
    EXPECT_FALSE(qx::FileUtils::getInstance()->isFileExist(path));

    qx::RenderTexture* shot = capturer->captureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(capturer->saveImageToDevice(shot));
    // Exactly one path: the refused null picture added no call.
    EXPECT_EQ(savedPaths(), std::vector<std::string>{path});
    EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(path));
    EXPECT_TRUE(capturer->postImageOnFB(shot, "MY VIP GALLERY", "message", ""));
    EXPECT_TRUE(logged("FacebookManager::postImage - " + path));
}

TEST_F(SocialShareTest, ADownloadedPictureIsWrittenAndAnnouncedWithItsPath) {
    std::string announced;
    // The observer writes to a local of this test through a reference, so it has to be removed
    // before the test returns. The scene serves as the key for that removal.
    qx::NotificationCenter::getInstance()->addObserver(scene, "facebookAvatar", [&announced](qx::Ref* object) {
        if (auto* path = dynamic_cast<qx::String*>(object)) announced = path->getString();
    });
    FacebookManager* social = FacebookManager::getInstance();
    struct Case {
        const char* what;
        std::string destination;
        std::string announcedPath;
    };
    const std::string writable = writablePath();
    // The second destination lies in a folder that does not exist, so writing there fails and the
    // picture goes to the temporary file in the writable folder. The announced path must name the
    // file really written, not the one asked for.
    const Case cases[] = {
        {"to its destination", writable + "me_n.jpg", writable + "me_n.jpg"},
        {"a destination that cannot be written", writable + "no/such/folder/me.jpg", writable + "fb_pic.temp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the path of the case before cannot stand in for a missing announcement.
        announced.clear();
        auto* download = new ImageParameters(c.destination, 0, "", "\xff\xd8\xff picture bytes");
        // The object starts with one reference from new; autorelease hands it to the pool, so the
        // test does not release it itself.
        download->autorelease();
        social->downloadFacebookUserImageResponse(download);
        EXPECT_EQ(announced, c.announcedPath);
        EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(c.announcedPath));
    }
    announced.clear();
    // The destination is writable here, so only the missing bytes can hold the announcement back.
    auto* empty = new ImageParameters(writable + "empty.jpg", 0, "", "");
    empty->autorelease();
    social->downloadFacebookUserImageResponse(empty);
    social->downloadFacebookUserImageResponse(nullptr);
    EXPECT_TRUE(announced.empty()) << "nothing is announced for an empty download";
    qx::NotificationCenter::getInstance()->removeAllObservers(scene);
}

// The one screenshot file is rewritten by every save; when it cannot be written (a folder stands in its
// place) neither the Java half's saver nor the social network is handed anything.
TEST_F(SocialShareTest, AScreenshotThatCannotBeWrittenIsHandedToNobody) {
    qx::JniHelper::registerStandIn(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod,
                                   ImageCapturer::kImageSaverSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    ImageCapturer* capturer = ImageCapturer::sharedInstance();
    qx::RenderTexture* shot = capturer->captureScreen();
    ASSERT_NE(shot, nullptr);
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    EXPECT_EQ(shot->getPosition(), qx::Vec2(win.width * 0.5f, win.height * 0.5f));
    ASSERT_TRUE(capturer->saveImageToDevice(shot));
    // The second save finds the file of the first in place and must replace it, not fail on it;
    // both saves reach the Java side, hence the count of 2.
    ASSERT_TRUE(capturer->saveImageToDevice(shot));
    EXPECT_EQ(qx::JniHelper::countCalls(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod), 2u);

    const std::string path = ImageCapturer::screenshotPath();
    // The file has to go first, since a folder cannot be created under a name that a file holds.
    // With the folder there, opening the path for writing fails.
    std::remove(path.c_str());
    ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(path));
    const size_t posts = logCount("FacebookManager::postImage");
    EXPECT_FALSE(capturer->saveImageToDevice(shot));
    EXPECT_FALSE(capturer->postImageOnFB(shot, "title", "message", ""));
    // Still the two calls of the good saves: the failed save and the failed post added none.
    EXPECT_EQ(qx::JniHelper::countCalls(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod), 2u);
    EXPECT_EQ(logCount("FacebookManager::postImage"), posts);
    EXPECT_EQ(qx::JniHelper::countCalls(FacebookManager::kJavaClass, "postImage"), 0u);
    // The path is the same for every save, so a folder left here would make later saves fail too.
    qx::FileUtils::getInstance()->removeDirectory(path);
}

}  // namespace
