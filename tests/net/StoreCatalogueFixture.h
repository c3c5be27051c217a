#pragma once
// The store catalogues against the local server: the application fixture with the catalogue service and the
// daily sale back at their starting state around each case, and the platform the Java half answers.

#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "data/DailySale.h"
#include "data/PlatformTools.h"
#include "net/CoinStoreService.h"
#include "platform/jni/JniHelper.h"

namespace nettest {

class StoreCatalogueTest : public apptest::AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        DailySale::getInstance()->reset();
        service()->resetToDefaults();
        qx::JniHelper::registerStandIn(kTools, "getPlatform", "()Ljava/lang/String;",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(platform); });
        setPlatform("GOOGLE");
    }

    // The game keeps the platform's first answer; a switch must make it ask again.
    void setPlatform(const std::string& name) {
        platform = name;
        PlatformTools::forgetPlatform();
    }

    void TearDown() override {
        AppServerTest::TearDown();
        DailySale::getInstance()->reset();
        service()->resetToDefaults();
    }

    static CoinStoreService* service() { return CoinStoreService::sharedCoinStoreService(); }

    std::string platform;
};

}  // namespace nettest
