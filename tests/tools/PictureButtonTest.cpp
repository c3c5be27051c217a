// A button of two pictures stays pressable without its art: a stand-in of the given size, the same handler,
// the missing picture logged under its owner (a downloaded one not read); with its art it is the picture's
// image item.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"
#include "tools/PictureButton.h"

namespace {

class Presses : public qx::Ref {
public:
    void onPress(qx::Ref*) { ++count; }
    int count = 0;
};

class PictureButtonTest : public qxtest::EngineTest {
protected:
    // The button in a menu on the running scene at the point; a tap there.
    int pressAt(qx::MenuItem* button, const qx::Vec2& at) {
        qx::Menu* menu = qx::Menu::createWithItem(button);
        menu->setPosition(qx::Vec2::ZERO);
        button->setPosition(at);
        scene->addChild(menu);
        tap(at);
        return presses->count;
    }

    qx::Scene* scene = nullptr;
    qx::RefPtr<Presses> presses;
};

TEST_F(PictureButtonTest, WithoutItsArtTheButtonKeepsItsStandInSizeAndItsHandler) {
    scene = runScene();
    presses = qx::RefPtr<Presses>(new Presses());
    presses->release();
    const qx::Size standIn(88.f, 40.f);
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "callback" : "target and selector");
        Presses* target = presses.get();
        qx::MenuItem* button = withCallback
                                   ? PictureButton::create(
                                         "Others/Gone/ok-hd.png", "Others/Gone/ok_on-hd.png",
                                         [target](qx::Ref* sender) { target->onPress(sender); }, standIn, "Owner")
                                   : PictureButton::create("Others/Gone/ok-hd.png", "Others/Gone/ok_on-hd.png", target,
                                                           menu_selector(Presses::onPress), standIn, "Owner");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(dynamic_cast<qx::MenuItemImage*>(button), nullptr);
        EXPECT_EQ(button->getContentSize(), standIn);
        const int before = presses->count;
        EXPECT_EQ(pressAt(button, {300.f + 200.f * withCallback, 300.f}), before + 1);
    }
    EXPECT_TRUE(logged("Owner - missing button Others/Gone/ok-hd.png, a stand-in of 88 x 40"));

    // With its art it is the picture's own image item.
    qx::FileUtils::getInstance()->setPlaceholderMode(true);
    qx::PackageManifest::getInstance()->addImage("Images/Big/Others/Here/ok-hd.png", 120, 50);
    qx::MenuItem* button = PictureButton::create("Images/Big/Others/Here/ok-hd.png", "Images/Big/Others/Here/ok-hd.png",
                                                 presses.get(), menu_selector(Presses::onPress), standIn, "Owner");
    ASSERT_NE(dynamic_cast<qx::MenuItemImage*>(button), nullptr);
    EXPECT_EQ(button->getContentSize(), qx::Size(120.f, 50.f));
}

// A button of a package still to download: its missing pictures are not read, so the frame that builds its
// stand-in decodes nothing. A picture missing from the app's package is read all the same, and reported.
TEST_F(PictureButtonTest, AMissingDownloadedPictureIsNotReadAndAMissingPackagedOneIsReported) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const std::string downloaded = qx::FileUtils::getInstance()->getWritablePath() + "themeAssetshd/gone/1/ok-hd.png";
    const uint64_t decodes = cache->decodesInPlace();
    qx::MenuItem* button =
        PictureButton::create(downloaded, downloaded, nullptr, nullptr, qx::Size(88.f, 40.f), "Owner");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), qx::Size(88.f, 40.f));
    EXPECT_EQ(cache->decodesInPlace(), decodes);
    EXPECT_TRUE(logged("Owner - missing button " + downloaded));

    PictureButton::create("Others/Gone/ok-hd.png", "Others/Gone/ok_on-hd.png", nullptr, nullptr, qx::Size(88.f, 40.f),
                          "Owner");
    const std::vector<std::string> missing = qx::PackageManifest::getInstance()->missingImages();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Others/Gone/ok-hd.png"), missing.end());
}

}  // namespace
