// The host's billing: purchaseItem answers through the purchase entries from a thread of its own, as the
// session script's `answer purchaseItem ...` says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"
#include "JavaHalfStandIns.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "net/CoinStoreService.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
// Three strings, a long, an int and a long, returning void: the arguments in buyBlackDiamonds must
// keep these widths, hence int64_t{0} for the first J and a plain 0 for the I.
constexpr const char* kPurchaseItem = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JIJ)V";

class JavaHalfPurchaseTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        TaskManager::getTaskManager();
        host::HostOptions options;
        options.dataDir = writablePath();
        host::registerJavaHalfStandIns(options);
    }
    void TearDown() override {
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }
    void buyBlackDiamonds(int64_t count) {
        qx::JniHelper::callStaticVoidMethod(kTools, "purchaseItem", kPurchaseItem, std::string("bd1"),
                                            std::string("BLACK_DIAMONDS_STORE"), std::string("machine"), int64_t{0}, 0,
                                            count);
        runFrames(10);
    }
};

TEST_F(JavaHalfPurchaseTest, PurchaseItemIsAnsweredAsTheScriptSays) {
    struct Case {
        const char* answer;  // "" for none
        int64_t credited;
        const char* logLine;
    };
    // Unlike a video, a purchase with no scripted answer still completes and credits 40. "twice"
    // also adds 40, not 80, as the repeated report is not credited.
    const Case cases[] = {
        {"", 40, "Verifying a BLACK_DIAMONDS_STORE purchase"},
        {"twice", 40, "was credited before: nothing credited again"},
        {"amazon", 40, "[java half] purchaseFulfilled"},
        {"cancel", 0, "cancelled by the player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.answer ? c.answer : "no answer");
        if (*c.answer) {
            ASSERT_TRUE(host::setDialogAnswer("purchaseItem", c.answer));
        }
        const int64_t before = g_rMyBlackDiamonds;
        const size_t cancels = postCount("PURCHASE_CANCELLED_EVENT");
        buyBlackDiamonds(40);
        EXPECT_EQ(g_rMyBlackDiamonds - before, c.credited);
        EXPECT_TRUE(logged(c.logLine));
        // Only "cancel" begins with 'c', so it alone expects one event; for "" the first character
        // is the terminator and the count stays 0.
        EXPECT_EQ(postCount("PURCHASE_CANCELLED_EVENT") - cancels, *c.answer == 'c' ? 1u : 0u);
    }
    EXPECT_FALSE(host::setDialogAnswer("purchaseItem", "refund"));
}

}  // namespace
