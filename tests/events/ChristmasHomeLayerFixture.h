#pragma once
// The Christmas home on a running scene, on a pinned day of December 2014 in the UTC zone (noon), the home
// already entered once (no tour) unless a test says otherwise, online and logged in to the social network,
// with the Java half's image saver answering, the theme's package on the device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/WallClock.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "social/ImageCapturer.h"
#include "support/GameTest.h"
#include "support/ScopedTimeZone.h"

namespace christmashometest {

constexpr double kDecember1st2014 = 1417392000.0;  // 2014-12-01 00:00 UTC
constexpr double kDay = 86400.0;

class ChristmasHomeLayerFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        zone = std::make_unique<qxtest::ScopedTimeZone>("UTC");
        qxtest::installThemePackage(ChristmasHomeLayer::kTheme);
        setDay(25);
        ChristmasTools::setDidEnterChristmas2014Home(true);
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(loggedIn); });
        qx::JniHelper::registerStandIn(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod,
                                       ImageCapturer::kImageSaverSignature,
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }

    void TearDown() override {
        home = nullptr;
        qxtest::GameTest::TearDown();
        zone.reset();
    }

    // Noon of that day of December 2014, local time.
    void setDay(int day) { qx::WallClock::pin(kDecember1st2014 + (day - 1) * kDay + 12 * 3600.0); }

    // A new home on a new running scene, one frame on.
    ChristmasHomeLayer* openHome() {
        qx::Scene* scene = runScene();
        home = ChristmasHomeLayer::create();
        if (!home) return nullptr;
        scene->addChild(home);
        advance();
        return home;
    }

    void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }

    // The first node of that class under `root`, depth first.
    template <typename T>
    static T* findFirst(qx::Node* root) {
        if (!root) return nullptr;
        for (qx::Node* child : root->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
            if (T* below = findFirst<T>(child)) return below;
        }
        return nullptr;
    }

    size_t savesHandedOn() const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            count += call.className == ImageCapturer::kImageSaverClass &&
                     call.methodName == ImageCapturer::kImageSaverMethod;
        }
        return count;
    }

    ChristmasHomeLayer* home = nullptr;
    bool online = true;
    bool loggedIn = true;

private:
    std::unique_ptr<qxtest::ScopedTimeZone> zone;
};

}  // namespace christmashometest
