// The game-locked popup's buttons: the close ends the game through the application's end, the contact
// button leads to the support feedback and leaves the game locked.

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "store/VelloraLockLayer.h"
#include "support/GameTest.h"

namespace {

// Sets up the lock message, shows the popup and presses its two buttons. The outcome is read from
// the record of calls to the Java half, the log and the application's feedback kind.
class GameLockTest : public qxtest::GameTest {
protected:
    size_t callsOf(const std::string& method) const {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == method ? 1 : 0;
        return n;
    }
};

TEST_F(GameLockTest, CloseEndsTheGameAndContactOpensTheFeedback) {
    // Stored before the layer is created, since the label is expected to show this text.
    qx::KeyValueStore::getInstance()->setStringForKey(VelloraLockLayer::kMessageKey, "Locked for review");
    qx::Scene* scene = runScene();
    VelloraLockLayer* lock = VelloraLockLayer::create();
    ASSERT_NE(lock, nullptr);
    scene->addChild(lock);
    ASSERT_NE(lock->getMessageLabel(), nullptr);
    EXPECT_EQ(lock->getMessageLabel()->getString(), "Locked for review");
    ASSERT_NE(lock->getContactButton(), nullptr);
    ASSERT_NE(lock->getCloseButton(), nullptr);
    advanceSeconds(0.2);

    // Emptied first, so the kind found afterwards comes from this press.
    app()->feedbackKind.clear();
    lock->onFeedback(lock->getContactButton());
    EXPECT_EQ(callsOf("endApplication"), 0u);
    EXPECT_EQ(lock->getParent(), scene) << "the game stays locked";
    EXPECT_EQ(app()->feedbackKind, "STANDARD") << "the standard support feedback";

    // The centre is given in the button's own space, half its width and half its height, so the
    // button itself converts it. A button of 80 by 40 gives the point 40, 20.
    const qx::Vec2 at = lock->getCloseButton()->convertToWorldSpace(qx::Vec2(
        lock->getCloseButton()->getContentSize().width * 0.5f, lock->getCloseButton()->getContentSize().height * 0.5f));
    tap(at);
    EXPECT_EQ(callsOf("endApplication"), 1u) << "the Java half closes the application";
    EXPECT_EQ(logCount("Tools::endApplication"), 1u);
}

}  // namespace
