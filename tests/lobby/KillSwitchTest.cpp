// The server's stops: the kill switch that leaves only the forced-update popup (whose own button must stay
// pressable over its blocker), the popup's button by the stored record, and the game lock popup.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "lobby/ForceUpdatePopup.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SettingLayer.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "store/VelloraLockLayer.h"

namespace {

using lobbytest::LobbyFixture;

class KillSwitchTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        qx::JniHelper::registerStandIn(kToolsClass, "openPlayStore", "()V", [this](const std::vector<qx::JniValue>&) {
            ++storeOpened;
            return qx::JniValue();
        });
    }

    // The record is kept as JSON text under the key the lobby class declares. It has to be stored
    // before the step that reads it, which is the opening of the lobby, the server's reply or a
    // direct call of the action.
    static void storeRecord(const nlohmann::json& record) {
        qx::KeyValueStore::getInstance()->setStringForKey(StageSelectLayer::kKillSwitchKey, record.dump());
    }

    // The three arguments are the flags that the button table varies. The other values are fixed,
    // so a test can compare the popup's text with "Please update".
    static nlohmann::json record(bool button, bool store, bool contact) {
        return {{"should_kill_app", true},
                {"offline_enforcement", false},
                {"should_display_btn", button},
                {"should_redirect_to_app_store", store},
                {"should_redirect_to_contact_us_page", contact},
                {"app_version", "2.20"},
                {"message", "Please update"},
                {"btn_text", "UPDATE"}};
    }

    // A null result can mean no lobby, no popup or a popup of another class, so one null check on
    // it covers all three.
    ForceUpdatePopup* popupOf(StageSelectLayer* lobby) const {
        return lobby ? dynamic_cast<ForceUpdatePopup*>(lobby->getForceClosePopup()) : nullptr;
    }

    int storeOpened = 0;
};

TEST_F(KillSwitchTest, UnderTheKillSwitchTheLobbyHoldsOnlyTheForcedUpdatePopup) {
    storeRecord(record(true, true, false));
    // The flag is set before the lobby opens, so this is the path where the lobby starts under the
    // kill switch. The next test sets it on a running lobby.
    app()->launch().killApp = true;
    StageSelectLayer* lobby = openLobby(startDictionary(true, true, 100));
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->isInKillSwitchState());
    ForceUpdatePopup* popup = popupOf(lobby);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(lobby->getChildrenCount(), 1u) << "no header, bottom bar or scroller";
    EXPECT_EQ(popup->getZOrder(), StageSelectLayer::kForceClosePopupZOrder);
    ASSERT_NE(popup->getMessageLabel(), nullptr);
    EXPECT_EQ(popup->getMessageLabel()->getString(), "Please update");
    // An observer left on one of these names would let a later post reach a lobby that holds
    // nothing but the popup.
    for (const char* name : {"GOT_VELLORA_GAME_LOCK_EVENT", "kill_switch_response_ready", "INTERNET_ON_EVENT"}) {
        EXPECT_FALSE(qx::NotificationCenter::getInstance()->isObserving(lobby, name)) << name;
    }
    EXPECT_EQ(StageSelectLayer::Instance(), lobby);
    // Its labels read their font's page as they first draw, frames after the lobby's load built them: the page
    // is decoded meanwhile and held through the cache's purge.
    const std::string font = popup->getMessageLabel()->getFntFile();
    const std::vector<std::string> pages = qx::BMFontConfiguration::pagePicturesOf(font);
    ASSERT_FALSE(pages.empty()) << font;
    // The decodes are handed over before the purge, so the purge meets finished pages. A page
    // still found afterwards was kept although no label may have drawn it yet.
    handOverDecodes();
    qx::TextureCache::getInstance()->removeUnusedTextures();
    for (const std::string& page : pages) EXPECT_NE(qx::TextureCache::getInstance()->loadedImage(page), nullptr);

    // Two seconds of frames give delayed steps the time to run, so the zero count and the absent
    // log lines below mean that they were not started, not that they are still to come.
    advanceSeconds(2.0);
    EXPECT_EQ(postCount(StageSelectLayer::kOpenedEvent), 0u);
    EXPECT_FALSE(logged("StageSelectLayer::init - END"));
    EXPECT_FALSE(logged("PromotionsManager::getPromoByPlacement - inbox"));
    pressBack();
    // The loop goes through the whole record of Java calls, so a back dialog asked for at an
    // earlier moment of the test would fail here too.
    for (const qx::JniCall& call : jniCalls()) EXPECT_NE(call.methodName, "showBackDialog") << "the back key stays off";
}

TEST_F(KillSwitchTest, ThePopupsOwnButtonTakesATapOverItsBlockerAndNothingElseDoes) {
    storeRecord(record(true, true, false));
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getSettingsButton(), nullptr);
    // The position is taken while the menus are still free, and the same point is tapped again
    // once the popup is up.
    const qx::Vec2 settings = centreOf(lobby->getSettingsButton());

    // The server's reply arrives while the lobby runs.
    app()->launch().killApp = true;
    // No frame runs between this post and the lookup below, so the lobby has to build the popup
    // inside the notification's handler.
    qx::NotificationCenter::getInstance()->postNotification("kill_switch_response_ready");
    ForceUpdatePopup* popup = popupOf(lobby);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getButton(), nullptr);
    EXPECT_FALSE(qx::NotificationCenter::getInstance()->isObserving(lobby, "GOT_VELLORA_GAME_LOCK_EVENT"));
    advanceSeconds(1.0);

    // Both taps go through the same input path. The first lands where the settings button was
    // found and must open nothing; the second shows that the blocker leaves the popup's own button
    // reachable.
    tap(settings);
    EXPECT_EQ(lobby->getSettingLayer(), nullptr) << "the lobby's menus are blocked";
    tap(centreOf(popup->getButton()));
    EXPECT_EQ(storeOpened, 1) << "the popup's button is pressable";
    EXPECT_EQ(popupOf(lobby), popup) << "the popup stays";
    // The same pointer after a second reply shows that the popup was neither rebuilt nor replaced.
    qx::NotificationCenter::getInstance()->postNotification("kill_switch_response_ready");
    EXPECT_EQ(popupOf(lobby), popup) << "nothing reaches the lobby any more";
}

// Every row opens a fresh lobby under the kill switch, presses the button if there is one, and
// compares where the press led with the row's last two columns.
TEST_F(KillSwitchTest, TheButtonFollowsTheStoredRecord) {
    struct Case {
        const char* what;
        nlohmann::json record;
        bool button;
        int store;
        bool feedback;
    };
    // This is a copy of a full record less one key, so the missing caption is all that can take
    // the button away: the same flags with the caption give a button in the first row.
    nlohmann::json noCaption = record(true, true, false);
    noCaption.erase("btn_text");
    // After the record come the expected button, the number of store openings and whether the
    // feedback screen is reached. With both redirects set the row expects 1 opening and no
    // feedback, so the store redirect wins over the contact one.
    const Case cases[] = {
        {"store page", record(true, true, false), true, 1, false},
        {"both redirects: the store page only", record(true, true, true), true, 1, false},
        {"feedback screen", record(true, false, true), true, 0, true},
        {"neither redirect", record(true, false, false), true, 0, false},
        {"no button", record(false, true, false), false, 0, false},
        {"a button without its caption", noCaption, false, 0, false},
        {"a record with only the kill flag", {{"should_kill_app", true}}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows run in one fixture object, so without this reset the second row would see the
        // first row's opening and read 2 instead of 1.
        storeOpened = 0;
        storeRecord(c.record);
        app()->launch().killApp = true;
        StageSelectLayer* lobby = openLobby();
        ForceUpdatePopup* popup = popupOf(lobby);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getButton() != nullptr, c.button);
        // The log keeps the lines of earlier rows, so the press is judged by the difference from
        // this count and not by the total.
        const size_t feedback = logCount("handleKillSwitchAction - feedback screen");
        // In the rows without a button nothing is pressed, and their expected counts are 0.
        if (popup->getButton()) popup->getButton()->activate();
        EXPECT_EQ(storeOpened, c.store);
        EXPECT_EQ(logCount("handleKillSwitchAction - feedback screen"), feedback + (c.feedback ? 1 : 0));
        // The lobby is closed so that the next row builds its popup from its own record.
        closeLobby();
    }
}

TEST_F(KillSwitchTest, NoStoredRecordShowsAnEmptyPopupAndAMissingStoreMethodIsLogged) {
    app()->launch().killApp = true;
    StageSelectLayer* lobby = openLobby();
    ForceUpdatePopup* popup = popupOf(lobby);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getButton(), nullptr);
    // With no record there is no button to press, so the action is called directly.
    lobby->handleKillSwitchAction();
    EXPECT_TRUE(logged("no kill switch record"));

    qx::JniHelper::clearStandIns();
    storeRecord(record(true, true, false));
    lobby->handleKillSwitchAction();
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
}

TEST_F(KillSwitchTest, TheGameLockPopupFollowsTheStoredLock) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getGameLockLayer(), nullptr) << "no lock data: no popup";
    // The default passed here is an empty string, so getting this text back shows that opening the
    // lobby wrote a message under the key.
    EXPECT_EQ(store->getStringForKey(StageSelectLayer::kGameLockMessageKey, ""),
              "Your game has experienced a technical issue, please contact support for assistance");

    store->setStringForKey(StageSelectLayer::kGameLockMessageKey, "Locked for review");
    store->setBoolForKey(StageSelectLayer::kGameLockedKey, true);
    // The lock flag and the message are stored before the post, because the popup is looked up
    // straight after it, with no frame in between.
    qx::NotificationCenter::getInstance()->postNotification("GOT_VELLORA_GAME_LOCK_EVENT");
    auto* lock = dynamic_cast<VelloraLockLayer*>(lobby->getGameLockLayer());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getParent(), lobby);
    EXPECT_EQ(lock->getZOrder(), StageSelectLayer::kGameLockZOrder);
    // The scale is read before any frame has run, so this is the start of the opening animation.
    // It grows from 0.7 to 1 within the 0.3 seconds advanced below.
    EXPECT_FLOAT_EQ(lock->getScale(), 0.7f);
    ASSERT_NE(lock->getMessageLabel(), nullptr);
    EXPECT_EQ(lock->getMessageLabel()->getString(), "Locked for review");
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(lock->getScale(), 1.f);
    EXPECT_FLOAT_EQ(lock->convertToWorldSpace(qx::Vec2::ZERO).x, 0.f) << "the popup covers the whole window";

    // The flag is still set, so the repeated event must leave the popup that is already up. The
    // pointer, the number of layers and the single log line check this from three sides.
    qx::NotificationCenter::getInstance()->postNotification("GOT_VELLORA_GAME_LOCK_EVENT");
    EXPECT_EQ(lobby->getGameLockLayer(), lock);
    size_t locks = 0;
    // The getter returns one pointer and could not show a second layer, so the children are
    // counted by type.
    for (qx::Node* child : lobby->getChildren()) locks += dynamic_cast<VelloraLockLayer*>(child) ? 1 : 0;
    EXPECT_EQ(locks, 1u) << "no second popup";
    EXPECT_EQ(logCount("Vellora Lock Screen displayed"), 1u);

    // Clearing the flag and posting again takes the popup down: the getter gives null and no layer
    // of that type stays among the children.
    store->setBoolForKey(StageSelectLayer::kGameLockedKey, false);
    qx::NotificationCenter::getInstance()->postNotification("GOT_VELLORA_GAME_LOCK_EVENT");
    EXPECT_EQ(lobby->getGameLockLayer(), nullptr);
    for (qx::Node* child : lobby->getChildren()) EXPECT_EQ(dynamic_cast<VelloraLockLayer*>(child), nullptr);
    EXPECT_EQ(store->getStringForKey(StageSelectLayer::kGameLockMessageKey, ""), "Locked for review")
        << "a stored message is kept";

    // A lock already set when the lobby starts shows at once.
    store->setBoolForKey(StageSelectLayer::kGameLockedKey, true);
    // No event is posted for this lobby, so it has to read the stored flag itself while it opens.
    StageSelectLayer* next = openLobby();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->getGameLockLayer(), nullptr);
}

}  // namespace
