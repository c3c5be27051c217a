// The lobby as other screens reach it and the lobby services they call: the hand-over, the popup count reset,
// Instance(), the kill switch, the favourites lists, the server-address field and the e-mail offer's counting.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/SettingLayer.h"
#include "lobby/StageSelectLayer.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "store/promotions/EmailPromoLayer.h"
#include "support/EngineTest.h"
#include "tools/ModalLayer.h"
#include "vip/FavoritesLayer.h"

namespace {

// Builds the lobby, settings, favourites and e-mail offer layers on the engine fixture and checks
// what they do to global counters, the key-value store, the server address and the log. The popup
// counters and the address are globals that outlive a test, so SetUp clears the counters and
// remembers the address, and TearDown restores both. Tests that need a running scene call
// runScene() before creating a layer.
class LobbyStandInTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedBaseUrl = g_baseApiUrl;
        g_nNumOfOpenPopups = 0;
        g_visibleModalLayers = 0;
    }
    void TearDown() override {
        // The application goes before the engine fixture is torn down. Deleting null does nothing,
        // so tests without an application need no check.
        delete app;
        app = nullptr;
        EngineTest::TearDown();
        g_baseApiUrl = savedBaseUrl;
        g_nNumOfOpenPopups = 0;
        g_visibleModalLayers = 0;
    }

    // The "{}" fallback lets a key that was never written parse as an empty object.
    std::string stored(const char* key) const { return qx::KeyValueStore::getInstance()->getStringForKey(key, "{}"); }

    std::string savedBaseUrl;
    // Owned by the fixture, so it is freed even when a failed ASSERT leaves the test early.
    GameApplication* app = nullptr;
};

TEST_F(LobbyStandInTest, TheLobbyReadsTheHandOverAndStartsWithNoOpenPopups) {
    runScene();
    // A leftover count that building the lobby has to bring back to 0.
    g_nNumOfOpenPopups = 3;
    qx::Dictionary* handOver = qx::Dictionary::create();
    handOver->setObject(qx::Bool::create(true), StageSelectLayer::kFirstExperienceKey);
    handOver->setObject(qx::Bool::create(true), StageSelectLayer::kFacebookGiftKey);
    handOver->setObject(qx::Number::createWithLong(25000), StageSelectLayer::kPrizeKey);
    qx::Scene* scene = StageSelectLayer::sceneWithDictionary(handOver);
    ASSERT_NE(scene, nullptr);
    // Holds the scene until the release below, so that the lobby pointer stays valid through the
    // checks.
    scene->retain();
    auto* lobby = dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
    ASSERT_NE(lobby, nullptr);
    // The log proves that the flag arrived as true, which the getter can no longer show.
    EXPECT_TRUE(logged("StageSelectLayer::sceneWithDictionary - first experience 1"));
    EXPECT_FALSE(lobby->isWithFirstExperience()) << "cleared once the first-run check has run";
    EXPECT_TRUE(lobby->shouldGrantFacebookGift());
    EXPECT_EQ(lobby->getFacebookLoginPrize(), 25000);
    EXPECT_EQ(g_nNumOfOpenPopups, 0);
    EXPECT_EQ(g_nPageState, 1);
    EXPECT_EQ(StageSelectLayer::Instance(), lobby);
    EXPECT_TRUE(AppSettings::keyExists("game_locked_message_to_display")) << "the game lock was applied";
    scene->release();
    advance();  // the frame's pool drain frees the scene
    EXPECT_EQ(StageSelectLayer::Instance(), nullptr) << "the lobby is gone";
}

TEST_F(LobbyStandInTest, AMissingOrWronglyTypedHandOverReadsAsNothing) {
    runScene();
    // A dictionary stands where a Bool belongs and a text where a number belongs; both must read
    // as if the key were absent.
    qx::Dictionary* wrong = qx::Dictionary::create();
    wrong->setObject(qx::Dictionary::create(), StageSelectLayer::kFirstExperienceKey);
    wrong->setObject(qx::String::create("lots"), StageSelectLayer::kPrizeKey);
    // The cast is needed because a braced list in a range-for must have elements of one type, and
    // a bare nullptr has a type of its own. The three inputs are no dictionary, an empty one and
    // one with wrong types.
    for (qx::Dictionary* handOver : {static_cast<qx::Dictionary*>(nullptr), qx::Dictionary::create(), wrong}) {
        qx::Scene* scene = StageSelectLayer::sceneWithDictionary(handOver);
        ASSERT_NE(scene, nullptr);
        auto* lobby = dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
        ASSERT_NE(lobby, nullptr);
        EXPECT_FALSE(lobby->isWithFirstExperience());
        EXPECT_FALSE(lobby->shouldGrantFacebookGift());
        EXPECT_EQ(lobby->getFacebookLoginPrize(), 0);
    }
}

TEST_F(LobbyStandInTest, UnderTheKillSwitchTheLobbyShowsTheForcedCloseInstead) {
    runScene();
    // sceneWithDictionary() gets no application argument, so the application and its flag must be
    // in place before the scene is built.
    app = new GameApplication();
    app->launch().killApp = true;
    qx::Scene* scene = StageSelectLayer::sceneWithDictionary(nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(logged("StageSelectLayer::displayAppForceClosePopup"));
    EXPECT_FALSE(AppSettings::keyExists("game_locked_message_to_display")) << "no game lock under the kill switch";
    auto* lobby = dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->isInKillSwitchState());
    EXPECT_EQ(lobby->getChildrenCount(), 1u) << "only the forced-update popup";
    // Together with the count of 1 this shows that the popup is the lobby's only child.
    EXPECT_EQ(lobby->getChildren().front(), lobby->getForceClosePopup());
}

TEST_F(LobbyStandInTest, FavouritesKeepTheFirstDateAndTheVipLoungeApart) {
    const std::string regular = "casino";
    const std::string vip = "epic_zeus";
    // The checks on separate lists mean something only if this stage really counts as a VIP one.
    ASSERT_TRUE(AppSettings::isVipLoungeTheme(vip));
    FavoritesLayer::AddStageToFavorites(regular);
    const nlohmann::json first = nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey));
    ASSERT_TRUE(first.contains(regular));
    ASSERT_TRUE(first[regular].is_string());
    EXPECT_EQ(first[regular].get<std::string>().size(), 16u) << "a date string";

    // Swaps the fresh date for a fixed one of the same length. Two additions in quick succession
    // could produce equal dates, which would hide an overwrite.
    qx::KeyValueStore::getInstance()->setStringForKey(FavoritesLayer::kFavoritesKey,
                                                      "{\"casino\":\"0001012000000000\"}");
    FavoritesLayer::AddStageToFavorites(regular);  // already there: the date stays
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{\"casino\":\"0001012000000000\"}");
    EXPECT_TRUE(FavoritesLayer::isStageInFavorites(regular));

    FavoritesLayer::AddStageToFavorites(vip);
    // The stage's own kind picks the list: the caller passes only the tag, and the VIP stage lands
    // under the VIP key alone. The lookup below finds it there by the same call that serves
    // regular stages.
    EXPECT_TRUE(nlohmann::json::parse(stored(FavoritesLayer::kVipFavoritesKey)).contains(vip));
    EXPECT_FALSE(nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey)).contains(vip));
    EXPECT_TRUE(FavoritesLayer::isStageInFavorites(vip));

    FavoritesLayer::RemoveStageFromFavorites(regular);
    // Removing the only regular entry leaves an empty object, since the VIP stage was never in
    // this list.
    EXPECT_EQ(stored(FavoritesLayer::kFavoritesKey), "{}");
    EXPECT_FALSE(FavoritesLayer::isStageInFavorites(regular));
}

TEST_F(LobbyStandInTest, AStoredFavouritesTextThatIsNotAnObjectIsReadAsNone) {
    // The first text does not parse; the other two are valid JSON of the wrong kind. Both contain
    // the stage's name, so a plain text search would wrongly report a favourite.
    for (const char* text : {"not json", "[\"casino\"]", "\"casino\""}) {
        SCOPED_TRACE(text);
        qx::KeyValueStore::getInstance()->setStringForKey(FavoritesLayer::kFavoritesKey, text);
        EXPECT_FALSE(FavoritesLayer::isStageInFavorites("casino"));
        FavoritesLayer::AddStageToFavorites("casino");
        // With exceptions turned off, a failed parse gives a discarded value, for which
        // is_object() is false, so bad text fails the check below instead of throwing.
        const nlohmann::json now = nlohmann::json::parse(stored(FavoritesLayer::kFavoritesKey), nullptr, false);
        EXPECT_TRUE(now.is_object() && now.contains("casino"));
        EXPECT_TRUE(logged("is not a JSON object"));
    }
}

TEST_F(LobbyStandInTest, TheServerAddressFieldTakesOnlyAHost) {
    struct Case {
        const char* typed;
        bool taken;
    };
    // A bare host, a host with a port and a bracketed IPv6 address are taken. Anything that would
    // change the shape of the URL built around it is refused: a path, a query, a user part, white
    // space or a line break, and also an empty text.
    const Case cases[] = {
        {"10.0.0.5", true},
        {"qa.example.com:8080", true},
        {"[::1]:8000", true},
        {"", false},
        {"evil.example.com/other/", false},
        {"host?x=1", false},
        {"user@host", false},
        {"two words", false},
        {"host\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        runScene();
        SettingLayer* settings = SettingLayer::create();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(SettingLayer::Instance(), settings);
        // Reset on every pass, so that an address taken in an earlier case cannot pass for the
        // result of this one.
        g_baseApiUrl = "https://production.example/";
        // Counts the recorded JNI calls to showToast; the checks use the difference because calls
        // from earlier cases may still be in the record.
        auto toasts = [this] {
            size_t n = 0;
            for (const qx::JniCall& call : jniCalls()) n += call.methodName == "showToast" ? 1 : 0;
            return n;
        };
        const size_t toastsBefore = toasts();
        settings->editBoxServerIPCallbackFunc(c.typed);
        if (c.taken) {
            // The typed text replaces only the host part: the scheme becomes plain http and the
            // path is fixed, whatever address was set before.
            EXPECT_EQ(g_baseApiUrl, std::string("http://") + c.typed + "/qx-server-git/mobile/");
        } else {
            EXPECT_EQ(g_baseApiUrl, "https://production.example/");
        }
        EXPECT_EQ(toasts(), toastsBefore + (c.taken ? 1u : 0u)) << "the tester sees the address taken";
    }
    // The first case's message is looked up after the whole loop, so the log must still hold it by
    // then.
    EXPECT_TRUE(logged("Setting base server url to address [http://10.0.0.5/qx-server-git/mobile/]"));
}

TEST_F(LobbyStandInTest, TheEmailOfferCountsOnlyOnceShownAndKeepsTheAddressOutOfTheLog) {
    qx::Scene* scene = runScene();
    EmailPromoLayer* offer = EmailPromoLayer::create();
    ASSERT_NE(offer, nullptr);
    scene->addChild(offer);
    EXPECT_EQ(EmailPromoLayer::getInstance(), offer);
    // Creating the offer and adding it to the scene leaves the count at 0; only show() raises it.
    EXPECT_EQ(g_nNumOfOpenPopups, 0);
    offer->show();
    EXPECT_EQ(g_nNumOfOpenPopups, 1);
    EXPECT_EQ(g_visibleModalLayers, 1);
    offer->onEmailEntered("player@example.com");
    // The layer keeps the full address for its own use, while the log must not contain it.
    EXPECT_EQ(offer->getEnteredEmail(), "player@example.com");
    EXPECT_FALSE(logged("player@example.com"));
    // Removing the shown offer gives its count back. The scene may have held the last reference,
    // so the pointer is not used after this.
    offer->removeFromParent();
    EXPECT_EQ(g_nNumOfOpenPopups, 0);
}

}  // namespace
