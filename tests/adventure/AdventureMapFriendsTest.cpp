// The adventure map's friends: the six NPC friends drawn around the player's progress, kept in the store and
// moved only forward every 20 minutes, or pinned by the server's settings; the friends of the social network
// from the server's reply onto their stages (markers 777 to 781, names cut after five characters, a stage the
// map lacks dropped); the login and logout reactions, the connect button, the player's picture, and the map
// opening again after the server's sync information.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <new>
#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapNpc.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/AppServerFixture.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Plist.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "net/AccountSyncGlobals.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace {

using qxtest::LocalGameServer;

constexpr const char* kWorld = AdventureMapLayer::kStage;
constexpr const char* kDropLog = "Skipped player with stage index [";
constexpr const char* kLocationEvent = "FAKE_FRIENDS_LOCATION_UPDATED";
// Stage indexes run from 0 to 69. Index 69 is therefore the last one a friend or an NPC can stand
// on, and 70 is the first one the map has no slot for, which the cases below use as the value just
// outside.
constexpr int kSlots = 70;  // ten chapters and the end of the world

// The map with its protected state in reach.
class FriendsMap : public AdventureMapLayer {
public:
    static constexpr int kConnectTag = 4242;
    // Construction takes two steps. An object whose init fails has not been handed to the
    // autorelease pool yet, so it is deleted here and the caller gets null; one that succeeds
    // stays alive only if a parent or a retain takes it over.
    static FriendsMap* create(const std::string& tag = kWorld) {
        auto* map = new (std::nothrow) FriendsMap(tag);
        if (map && map->init()) {
            map->autorelease();
            return map;
        }
        delete map;
        return nullptr;
    }
    // Sets the two numbers the NPC positions are computed from. Nothing is redrawn here: the new
    // values show once the test calls calcNpcFriendsPosition or loadChapter.
    void setProgress(int player, int lastUnlocked) {
        n_PlayerCurrentStage = player;
        n_LastUnlockedStageNumber = lastUnlocked;
    }
    // A connect button in a menu node of the map, as the bottom menu builds it.
    qx::Sprite* giveConnectButton(bool menuOpen) {
        qx::Node* menu = qx::Node::create();
        addChild(menu, 5);
        p_ConnectButton = qx::Sprite::create();
        // Position, tag and the z-order 3 below are chosen to be recognisable, because the login
        // test expects the replacement button to carry exactly these values.
        p_ConnectButton->setPosition(qx::Vec2(300.f, 40.f));
        p_ConnectButton->setTag(kConnectTag);
        menu->addChild(p_ConnectButton, 3);
        // The button is listed among the UI elements as well as being a child of the menu, so a
        // replacement has two places to update. The login test checks both.
        p_UIElements->addObject(p_ConnectButton);
        b_IsMenuOpen = menuOpen;
        return p_ConnectButton;
    }
    qx::Sprite* connectButton() const { return p_ConnectButton; }
    void setDuringFirstExperience(bool during) { b_IsDuringFirstExperience = during; }
    void setMenuOpen(bool open) { b_IsMenuOpen = open; }
    const qx::Size& playerImageSize() const { return sz_PlayerImage; }

private:
    explicit FriendsMap(const std::string& tag) : AdventureMapLayer(tag) {}
};

class AdventureMapFriendsTest : public apptest::AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        scene = runScene();
        // The writable path comes first, so the layouts and pictures a test writes are found there
        // before the lookup reaches the image and font folders.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        viptest::installPackage("Images/Big/Stage/Adventure_world", Tools::getAssetsPathByStage(kWorld));
        // The layout must exist before a map is opened. Ten chapters of seven stages give the 70
        // slots that the expected positions are computed with.
        writeLayout(kWorld, 10);
    }
    void TearDown() override {
        // The scripted draws and the challenge manager outlive a test, so both are put back before
        // the base class takes the rest down. Otherwise the next test would start with leftover
        // draws, or with the progress of a map such as adventure_space.
        RandomSource::clearScriptedSequence();
        AdventureModeChallengeManager::sharedManager()->loadProgressForCurrentMap(
            AdventureModeChallengeManager::kDefaultMap);
        AppServerTest::TearDown();
    }

    // A layout of that many chapters of seven stages each.
    void writeLayout(const std::string& map, int chapters) {
        qx::Array* list = qx::Array::create();
        for (int c = 0; c < chapters; ++c) {
            qx::Array* stages = qx::Array::create();
            // The stages lie in a row at the same height, from x 150 for the first to x 810 for
            // the seventh, with the gate to their right at 1000.
            for (int k = 0; k < AdventureMapLayer::kStagesPerChapter; ++k) stages->addObject(place(150 + 110 * k, 700));
            qx::Dictionary* chapter = qx::Dictionary::create();
            chapter->setObject(stages, "stages");
            chapter->setObject(place(1000, 760), "gate");
            list->addObject(chapter);
        }
        qx::Dictionary* root = qx::Dictionary::create();
        root->setObject(list, "chapters");
        writeFile("StageInfo/" + map + "_info.plist", qx::Plist::toXml(root));
    }
    static qx::Dictionary* place(float x, float y) {
        qx::Dictionary* at = qx::Dictionary::create();
        // Coordinates are stored as text, not as numbers: 150 becomes "150.000000".
        at->setObject(qx::String::create(std::to_string(x)), "x_position");
        at->setObject(qx::String::create(std::to_string(y)), "y_position");
        return at;
    }

    FriendsMap* openMap(const std::string& tag = kWorld) {
        FriendsMap* map = FriendsMap::create(tag);
        // A failed creation is passed on as null and not asserted here, so callers check the
        // result before they use the map.
        if (!map) return nullptr;
        scene->addChild(map);
        // The scene holds the map from here on. The time that passes lets the opening run before
        // the test looks at the map.
        advanceSeconds(1.1);
        return map;
    }

    static qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // Lists the stage index of each NPC in the order of the collection. A missing collection and
    // an empty one both give an empty list, so a test that has to tell them apart asks
    // getNpcFriends directly.
    static std::vector<int> npcStages(AdventureMapLayer* map) {
        std::vector<int> stages;
        qx::Array* npcs = map->getNpcFriends();
        for (size_t i = 0; npcs && i < npcs->count(); ++i) {
            stages.push_back(static_cast<AdventureMapNpc*>(npcs->objectAtIndex(i))->getStageIndex());
        }
        return stages;
    }
    static std::vector<int> storedPositions() {
        std::vector<int> positions;
        rapidjson::Document document;
        // Text that does not parse, or that is not an object, gives an empty list, which cannot
        // equal the six positions a test expects.
        if (!ReplyReader::parseStored(store()->getStringForKey(AdventureMapLayer::kNpcPositionListKey), document) ||
            !document.IsObject())
            return positions;
        for (int i = 1; i <= AdventureMapLayer::kNpcCount; ++i) {
            // The value -100 is neither a slot nor the -1 of an NPC that stands nowhere, so a
            // position that could not be read shows up as a mismatch and does not pass for a real
            // one.
            int value = -100;
            ReplyReader::readInt(document, ("npcPosition" + std::to_string(i)).c_str(), value);
            positions.push_back(value);
        }
        return positions;
    }
    // The last location report: the player's stage, then the six NPCs'.
    std::vector<int> lastLocationReport() {
        // Reports travel to the local server as requests, so pending ones have to arrive before
        // the last one is picked.
        settle();
        std::vector<int> values;
        const std::vector<LocalGameServer::Request> sent = events(kLocationEvent);
        if (sent.empty()) return values;
        rapidjson::Document document;
        if (!ReplyReader::parseObject(sent.back().field("parameters"), document)) return values;
        // The keys follow the order of the NPC list, so the result can be compared with the
        // player's stage followed by npcStages. The place counts, not the name: the fourth key
        // ends in lorri, while the fourth NPC on the map is called Dude.
        for (const char* key : {"positionPlayer", "positionNpc1_bob", "positionNpc2_nelson", "positionNpc3_sue",
                                "positionNpc4_lorri", "positionNpc5_frank", "positionNpc6_joseph"}) {
            int value = -100;
            ReplyReader::readInt(document, key, value);
            values.push_back(value);
        }
        return values;
    }
    // The positions and the time of the last move are kept under two separate keys, so both are
    // reset before a case that expects six new draws.
    static void forgetNpcPositions() {
        store()->setStringForKey(AdventureMapLayer::kNpcPositionListKey, "");
        store()->setStringForKey(AdventureMapLayer::kNpcLastRepositionTimeKey, "");
    }

    // The friends reply, as the hub delivers it.
    static void deliverFriends(const std::string& body, int status = 200) {
        // Posting the response directly skips the request, so the map has handled the reply by the
        // time this returns and the tests can look at the friends at once.
        qx::NotificationCenter::getInstance()->postNotification(
            AdventureMapLayer::kFriendsReplyTag,
            HttpResponse::create(status, body, AdventureMapLayer::kFriendsReplyTag));
    }
    // A friend whose picture is on the local server ("/pictures/<id>.jpg").
    std::string friendJson(const std::string& id, const std::string& name, const std::string& stage) const {
        // The stage goes into the JSON as it stands, which lets the caller choose its type: 4
        // gives a number, while "\"9\"" gives the text "9". The name is not escaped either, so it
        // must not contain quotes or backslashes.
        return R"({"id":")" + id + R"(","first_name":")" + name + R"(","last_name":"L","installed":true,)" +
               R"("picture":"http://127.0.0.1:)" + std::to_string(server.port()) + "/pictures/" + id +
               R"(.jpg","stage":)" + stage + "}";
    }
    // The map opens without its NPC friends (they would take the stages' markers first).
    static void withoutNpcs() {
        // This has to run before openMap, because the map reads these settings while it opens.
        store()->setStringForKey(AdventureMapLayer::kFakeFriendsParamsKey, R"({"enableFakeFriendsFromServer":false})");
    }
    // Reads the friends the map has kept, whether or not their stage is built or has room for
    // another marker. What can be seen on a stage is read by markerNames instead.
    static std::vector<int> friendStages(AdventureMapLayer* map) {
        std::vector<int> stages;
        qx::Array* friends = map->getFBFriendsCollection();
        for (size_t i = 0; friends && i < friends->count(); ++i) {
            stages.push_back(static_cast<FacebookFriendData*>(friends->objectAtIndex(i))->getStage());
        }
        return stages;
    }
    static void standInLoggedIn(bool loggedIn) {
        // The names and signatures must match the calls of FacebookManager exactly: ()Z returns a
        // boolean, ()Ljava/lang/String; a string. The lambda copies the flag because it is called
        // long after this function has returned.
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [loggedIn](const std::vector<qx::JniValue>&) { return qx::JniValue(loggedIn); });
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "getAccessToken", "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue("token-1"); });
    }
    // Returns one entry for each possible marker, with a dash where there is no marker or no
    // label. The list thus has a fixed length, and a gap between two markers would show.
    static std::vector<std::string> markerNames(AdventureMapStage* stage) {
        std::vector<std::string> names;
        for (int i = 0; i < AdventureMapStage::kMaxFriendMarkers; ++i) {
            qx::Node* marker = stage->getChildByTag(AdventureMapStage::kFriendMarkerTag + i);
            // The name is the marker's child with tag 0. The cast gives null when that child is
            // something other than a label, which then counts as no name.
            auto* label = marker ? dynamic_cast<qx::LabelBMFont*>(marker->getChildByTag(0)) : nullptr;
            names.push_back(label ? label->getString() : "-");
        }
        return names;
    }

    qx::Scene* scene = nullptr;
};

// ---- the NPC friends ---------------------------------------------------------------------------------------

TEST_F(AdventureMapFriendsTest, NewNpcPositionsLieAroundThePlayersProgressOnTheMapsSlots) {
    // The expected stages show the rule. Bob takes 63 plus his draw modulo 6, Nelson the player's
    // stage plus a draw modulo 5, Sue the last unlocked stage plus a draw modulo 5, and Joseph a
    // slot out of all 70. Results are held inside the map: near its end Nelson's 68 + 4 and Sue's
    // 69 + 4 both become 69. Dude and Frank stand behind the player, at 66 and 64 when he is on
    // 68, and at 0 when he is on 1.
    const struct {
        const char* name;
        int player, lastUnlocked;
        std::vector<uint32_t> draws;  // Bob, Nelson, Sue, Dude, Frank, Joseph
        std::vector<int> stages;
    } cases[] = {
        {"the lowest draws", 1, 2, {0, 0, 0, 0, 0, 0}, {63, 1, 2, 0, 0, 0}},
        {"the highest draws", 1, 2, {5, 4, 4, 2, 2, 69}, {68, 5, 6, 0, 0, 69}},
        {"draws past their bounds wrap", 1, 2, {6, 5, 5, 3, 3, 70}, {63, 1, 2, 0, 0, 0}},
        {"near the end of the map", 68, 69, {1, 4, 4, 0, 2, 7}, {64, 69, 69, 66, 64, 7}},
    };
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getStageSlotCount(), kSlots);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The map drew positions when it opened, and the case before stored its own. Without the
        // reset those would take part, since NPCs do not move back.
        forgetNpcPositions();
        map->setProgress(c.player, c.lastUnlocked);
        RandomSource::setScriptedSequence(c.draws);
        map->calcNpcFriendsPosition();
        // One draw for each NPC and no more: an extra draw would shift the sequence and give the
        // later NPCs the wrong numbers.
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 6u);
        EXPECT_EQ(npcStages(map), c.stages);
        EXPECT_EQ(storedPositions(), c.stages);
        EXPECT_EQ(map->getLastNpcUpdatePositionTime(), Rewards::currentDateStr());
        // The report opens with the player's stage. For the first case it reads 1, 63, 1, 2, 0, 0,
        // 0.
        std::vector<int> report = {c.player};
        report.insert(report.end(), c.stages.begin(), c.stages.end());
        EXPECT_EQ(lastLocationReport(), report);
    }
}

TEST_F(AdventureMapFriendsTest, StoredNpcsMoveOnlyForwardAndOnlyAfterTwentyMinutes) {
    const std::string stored =
        R"({"npcPosition1":10,"npcPosition2":4,"npcPosition3":5,"npcPosition4":0,"npcPosition5":0,"npcPosition6":30})";
    // With the player on stage 3: 65, 6, 3, 1, 0 and 12.
    const std::vector<uint32_t> draws = {2, 3, 0, 0, 1, 12};
    const struct {
        const char* name;
        double secondsAway;
        bool moved;
        std::vector<int> stages;
    } cases[] = {
        {"a second short of twenty minutes", 1199, false, {10, 4, 5, 0, 0, 30}},
        {"twenty minutes", 1200, true, {65, 6, 5, 1, 0, 30}},
        {"a night", 36000, true, {65, 6, 5, 1, 0, 30}},
    };
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store()->setStringForKey(AdventureMapLayer::kNpcPositionListKey, stored);
        const std::string placed = Rewards::currentDateStr();
        // The time is stored anew in each case, so the wait is counted from the calendar's present
        // date and the days moved by earlier cases do not matter.
        store()->setStringForKey(AdventureMapLayer::kNpcLastRepositionTimeKey, placed);
        // Opening the map sends a report of its own. It has to reach the server before the reports
        // are counted, or it would be taken for one sent by this case.
        settle();
        const size_t reports = events(kLocationEvent).size();
        moveCalendar(c.secondsAway);
        map->setProgress(3, 3);
        RandomSource::setScriptedSequence(draws);
        map->calcNpcFriendsPosition();
        EXPECT_EQ(npcStages(map), c.stages);
        EXPECT_EQ(storedPositions(), c.stages);
        // A call that moves nobody keeps the old time. If it wrote the present one, a player who
        // opens the map every few minutes would keep postponing the next move.
        EXPECT_EQ(map->getLastNpcUpdatePositionTime(), c.moved ? Rewards::currentDateStr() : placed);
        settle();
        // A move sends exactly one report; a call inside the twenty minutes sends none.
        EXPECT_EQ(events(kLocationEvent).size(), reports + (c.moved ? 1u : 0u));
    }
}

// A stored or server stage the map has no slot for puts nobody on a stage; a moving NPC then takes its draw.
TEST_F(AdventureMapFriendsTest, AStoredNpcStageOutsideTheMapStandsNowhere) {
    // Four ways to have no valid stage: 70 is one past the last slot, -1 lies below the first, "5"
    // is text and not a number, and the fifth entry is missing. The fourth and sixth are valid and
    // keep their places beside them.
    const std::string stored =
        R"({"npcPosition1":70,"npcPosition2":-1,"npcPosition3":"5","npcPosition4":0,"npcPosition6":30})";
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    const struct {
        const char* name;
        double secondsAway;
        std::vector<int> stages;
    } cases[] = {
        {"kept", 0, {-1, -1, -1, 0, -1, 30}},
        {"moved", 1200, {65, 6, 3, 1, 0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store()->setStringForKey(AdventureMapLayer::kNpcPositionListKey, stored);
        store()->setStringForKey(AdventureMapLayer::kNpcLastRepositionTimeKey, Rewards::currentDateStr());
        moveCalendar(c.secondsAway);
        map->setProgress(3, 3);
        RandomSource::setScriptedSequence({2, 3, 0, 0, 1, 12});
        // Without a move the invalid entries come out as -1. With a move, -1 is less than a new
        // draw, so the same NPCs land on 65, 6, 3 and 0, while Joseph's stored 30 still beats his
        // 12.
        map->calcNpcFriendsPosition();
        EXPECT_EQ(npcStages(map), c.stages);
    }
}

TEST_F(AdventureMapFriendsTest, TheServersStoredSettingsSwitchAndPinTheNpcs) {
    // The cases tell two kinds of bad position apart. One that is missing or not a whole number
    // becomes stage 1, while a whole number outside the map, such as 70 or -3, becomes -1 and puts
    // the NPC nowhere. A flag of the wrong type leaves its default: the NPCs are shown and not
    // pinned.
    const struct {
        const char* name;
        std::string settings;
        bool shown;
        bool pinned;
        std::vector<int> stages;  // when pinned
        bool logged;
    } cases[] = {
        {"pinned",
         R"({"npcPosition1":5,"npcPosition2":6,"npcPosition3":7,"npcPosition4":8,"npcPosition5":9,)"
         R"("npcPosition6":10,"enableFakeFriendsFromServer":true,"overridePositionFromServer":true})",
         true,
         true,
         {5, 6, 7, 8, 9, 10},
         false},
        {"switched off",
         R"({"enableFakeFriendsFromServer":false,"overridePositionFromServer":true})",
         false,
         true,
         {},
         true},
        {"pinned, some missing or outside",
         R"({"npcPosition1":"5","npcPosition2":70,"npcPosition3":-3,)"
         R"("npcPosition5":2.5,"npcPosition6":69,"overridePositionFromServer":true})",
         true,
         true,
         {1, -1, -1, 1, 1, 69},
         true},
        {"flags of the wrong type keep theirs",
         R"({"enableFakeFriendsFromServer":"false","overridePositionFromServer":1})",
         true,
         false,
         {},
         true},
        {"no object", R"([1,2,3])", true, false, {}, true},
        {"no JSON", "npcPosition1=5", true, false, {}, true},
        {"none", "", true, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetNpcPositions();
        store()->setStringForKey(AdventureMapLayer::kFakeFriendsParamsKey, c.settings);
        // The log keeps growing over the cases, so a line counts for this case only if the number
        // rises after this point.
        const size_t logs = logCount("AdventureMapLayer::pollFakeFriendsDataFromUserPrefs - ");
        FriendsMap* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(logCount("AdventureMapLayer::pollFakeFriendsDataFromUserPrefs - ") > logs, c.logged);
        EXPECT_EQ(map->areNpcFriendsEnabled(), c.shown);
        EXPECT_EQ(map->isUsingServerNpcPositions(), c.pinned);
        if (!c.shown) {
            // Switched off, the collection is null and not just empty, so code that uses it has to
            // check. The pinning flag is still read, and it is true in this case.
            EXPECT_EQ(map->getNpcFriends(), nullptr);
        } else if (c.pinned) {
            EXPECT_EQ(npcStages(map), c.stages);
            EXPECT_EQ(store()->getStringForKey(AdventureMapLayer::kNpcPositionListKey), "")
                << "pinned NPCs leave the stored positions alone";
        } else {
            EXPECT_EQ(storedPositions(), npcStages(map)) << "the NPCs' own positions are drawn and kept";
        }
        // The settings are read while a map opens, so each case needs a new map, and the old one
        // is taken down first.
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapFriendsTest, TheSixNpcsStandOnlyOnTheMainMap) {
    const struct {
        const char* map;
        size_t npcs;
    } cases[] = {{kWorld, 6}, {"adventure_space", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // SetUp writes the layout of the main map only, so the other map needs its own before it
        // can open. The space map gets the same ten chapters, so its lack of NPCs does not come
        // from a smaller layout.
        writeLayout(c.map, 10);
        FriendsMap* map = openMap(c.map);
        ASSERT_NE(map, nullptr);
        qx::Array* npcs = map->getNpcFriends();
        // A null collection and an empty one both pass as no NPCs here.
        EXPECT_EQ(npcs ? npcs->count() : 0u, c.npcs);
        if (c.npcs > 0) {
            const char* names[] = {"Bob", "Nelson", "Sue", "Dude", "Frank", "Joseph"};
            for (size_t i = 0; i < c.npcs; ++i) {
                auto* npc = static_cast<AdventureMapNpc*>(npcs->objectAtIndex(i));
                EXPECT_EQ(npc->getName(), names[i]);
                EXPECT_NE(npc->getSprite(), nullptr) << "adeventure_map_npc_avatar" << i + 1;
            }
        }
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

// ---- the friends of the social network ---------------------------------------------------------------------

TEST_F(AdventureMapFriendsTest, SevenFriendsOnAStageGiveFiveMarkersThatSpreadAndTilt) {
    withoutNpcs();
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // The names cover the limits of the cut: three characters, exactly five, and more. In
    // "Chloé-Anne" the fifth character takes two bytes in UTF-8, so a cut after five bytes would
    // split it.
    const char* names[] = {"Ann", "Bertram", "Chloé-Anne", "Dmitri", "Fritz", "Eve", "Gus"};
    std::string body = R"({"facebookfriends":[)";
    for (int i = 0; i < 7; ++i) body += (i ? "," : "") + friendJson(std::to_string(100 + i), names[i], "\"3\"");
    body += "]}";
    deliverFriends(body);
    // The map keeps all seven friends; the limit of five applies to the markers of a stage, so Eve
    // and Gus are known but not drawn.
    EXPECT_EQ(friendStages(map), std::vector<int>(7, 3));
    AdventureMapStage* stage = map->getStage(3);
    // The markers checked next belong to a stage that is in view, so this has to hold before they
    // can be counted.
    ASSERT_TRUE(stage->getIsInView());
    EXPECT_EQ(stage->getFriendMarkers()->count(), 5u);
    EXPECT_EQ(markerNames(stage), (std::vector<std::string>{"Ann", "Bertr.", "Chloé.", "Dmitr.", "Fritz"}))
        << "names are cut after five characters, never inside one; five stay whole";
    EXPECT_EQ(stage->getChildByTag(AdventureMapStage::kFriendMarkerTag + 5), nullptr);

    stage->onPlayerMarkerPressed();
    // Spreading is animated, so the tilts are read after it has had time to finish.
    advanceSeconds(0.6);
    ASSERT_TRUE(stage->areMarkersSpread());
    std::vector<float> tilts;
    for (int i = 0; i < 5; ++i)
        tilts.push_back(stage->getChildByTag(AdventureMapStage::kFriendMarkerTag + i)->getRotation());
    // The first marker stays upright and the others tilt in pairs, ten degrees further for each
    // pair and to alternate sides.
    EXPECT_EQ(tilts, (std::vector<float>{0.f, 10.f, -10.f, 20.f, -20.f}));
}

TEST_F(AdventureMapFriendsTest, TheFriendsReplyIsReadDefensively) {
    const std::string one = friendJson("1", "Ann", "4");
    // A null log means that the case makes no claim about the log. A list that is absent, null or
    // empty counts as having no friends, while one of the wrong type is reported. A bad element
    // costs only itself: of the seven wrongly typed stages' entries only the last, the text "6",
    // remains.
    const struct {
        const char* name;
        std::string body;
        int status;
        std::vector<int> stages;
        const char* log;
    } cases[] = {
        {"two friends, a stage as text",
         "{\"facebookfriends\":[" + one + "," + friendJson("2", "Bo", "\"9\"") + "]}",
         200,
         {4, 9},
         nullptr},
        {"no list", "{}", 200, {}, nullptr},
        {"a null list", R"({"facebookfriends":null})", 200, {}, nullptr},
        {"an empty list", R"({"facebookfriends":[]})", 200, {}, nullptr},
        {"a list of the wrong type", R"({"facebookfriends":{"id":"1","stage":4}})", 200, {}, "is no list"},
        {"elements that are no friends",
         "{\"facebookfriends\":[5,\"x\",null,[]," + one + "]}",
         200,
         {4},
         "has no stage: skipped"},
        {"stages of the wrong type",
         R"({"facebookfriends":[{"id":"1","stage":true},{"id":"2","stage":2.5},{"id":"3","stage":"4x"},)"
         R"({"id":"4","stage":""},{"id":"5","stage":99999999999},{"id":"6"},{"id":"7","stage":"6"}]})",
         200,
         {6},
         "has no stage: skipped"},
        {"names and ids of the wrong type",
         R"({"facebookfriends":[{"id":7,"first_name":[],"stage":2}]})",
         200,
         {2},
         nullptr},
        {"a stage past the map's last",
         "{\"facebookfriends\":[" + friendJson("1", "Ann", "70") + "," + one + "]}",
         200,
         {4},
         "Skipped player with stage index [70] which is larger than current stage count [69]"},
        {"a stage below the first",
         "{\"facebookfriends\":[" + friendJson("1", "Ann", "-1") + "]}",
         200,
         {},
         "Skipped player with stage index [-1]"},
        {"a failed request",
         "{\"facebookfriends\":[" + one + "]}",
         500,
         {},
         "AdventureMapLayer::responsePollFriendData - Error"},
        {"no JSON", "<html>", 200, {}, "AdventureMapLayer::responsePollFriendDataFromServer - Parse Error"},
        {"a cut body",
         R"({"facebookfriends":[{"id":"1","sta)",
         200,
         {},
         "AdventureMapLayer::responsePollFriendDataFromServer - Parse Error"},
        {"a list at the root",
         "[" + one + "]",
         200,
         {},
         "AdventureMapLayer::responsePollFriendDataFromServer - Parse Error"},
    };
    withoutNpcs();
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with one known friend on stage 1. An empty result then proves that the
        // reply cleared the list, and not merely that nothing was ever there.
        deliverFriends("{\"facebookfriends\":[" + friendJson("9", "Zed", "1") + "]}");
        ASSERT_EQ(friendStages(map), std::vector<int>{1});
        // The login puts the map into its polling state, so the check at the end can show that
        // good and bad replies alike bring it out again. If an error left it set, later logins
        // would be ignored.
        map->didLoginToFacebook();
        ASSERT_TRUE(map->isPollingFriends());
        // Counted after the first reply and the login, so their lines are not taken for those of
        // the reply under test.
        const size_t logs = c.log ? logCount(c.log) : 0;
        deliverFriends(c.body, c.status);
        EXPECT_EQ(friendStages(map), c.stages) << "the reply replaces the friends of the one before";
        if (c.log) {
            EXPECT_GT(logCount(c.log), logs);
        }
        EXPECT_FALSE(map->isPollingFriends()) << "the next login asks again";
    }
}

// Logged in at the entry: one request with the token and the map, whose friends reach their stages with the
// default picture, whose pictures are fetched from their addresses, and a second login meanwhile is ignored.
TEST_F(AdventureMapFriendsTest, ALoginAsksTheServerOnceAndPutsTheFriendsOnTheirStages) {
    withoutNpcs();
    // Login state, pictures and reply must be in place before the map enters the scene, because
    // that is when it sends its request.
    standInLoggedIn(true);
    server.on("/pictures/11.jpg", LocalGameServer::Reply::json(pngBytes()));
    server.on("/pictures/12.jpg", LocalGameServer::Reply::json(pngBytes()));
    const std::string endpoint = AdventureMapLayer::kFriendsEndpoint;
    server.on(endpoint, LocalGameServer::Reply::json("{\"facebookfriends\":[" + friendJson("11", "Ann", "2") + "," +
                                                     friendJson("12", "Bo", "\"2\"") + "," +
                                                     friendJson("13", "Cy", "30") + "]}"));
    // The map is created without openMap, which would let time pass. The request is then still
    // running when the second login comes.
    FriendsMap* map = FriendsMap::create();
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    EXPECT_TRUE(map->isPollingFriends());
    map->didLoginToFacebook();
    settle();
    ASSERT_EQ(server.requestCount(endpoint), 1u) << "a login while the request runs is ignored";
    const LocalGameServer::Request request = server.requestsTo(endpoint).at(0);
    EXPECT_EQ(request.field("token"), "token-1");
    EXPECT_EQ(request.field("mapTag"), kWorld);
    EXPECT_EQ(request.field("level"), "12");
    EXPECT_FALSE(map->isPollingFriends());
    // The third friend is kept although stage 30 is not in view, so a chapter built later can show
    // him.
    EXPECT_EQ(friendStages(map), (std::vector<int>{2, 2, 30}));

    AdventureMapStage* stage = map->getStage(2);
    EXPECT_EQ(markerNames(stage), (std::vector<std::string>{"Ann", "Bo", "-", "-", "-"}));
    EXPECT_FALSE(map->getStage(30)->getIsInView());
    // Each friend's picture comes from its own address.
    for (const char* picture : {"/pictures/11.jpg", "/pictures/12.jpg", "/pictures/13.jpg"}) {
        // One request for each picture, including 13.jpg, which has no reply set up here and whose
        // friend stands on a stage out of view.
        EXPECT_EQ(server.requestCount(picture), 1u) << picture;
    }
}

TEST_F(AdventureMapFriendsTest, ABuiltChapterShowsItsFriendsAndThePlayer) {
    withoutNpcs();
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    // The chapters built while the map opens ask for friends before a reply has come. That is
    // logged and the map opens all the same.
    EXPECT_TRUE(
        logged("AdventureMapLayer::refreshFBFriendsForChapter() - ERROR loading FB friends, "
               "o_FBFriendsCollection is NULL"));
    deliverFriends("{\"facebookfriends\":[" + friendJson("1", "Ann", "22") + "," + friendJson("2", "Bo", "23") + "]}");
    ASSERT_FALSE(map->getStage(22)->getIsInView());
    // Three chapters of seven stages come to 21, so stages 22 and 23 belong to the chapter with
    // index 3. The progress is set before that chapter is built, because building it also places
    // the player.
    map->setProgress(22, 23);
    map->loadChapter(3);
    AdventureMapStage* stage = map->getStage(22);
    ASSERT_TRUE(stage->getIsInView());
    EXPECT_EQ(markerNames(stage)[0], "Ann");
    // The reply came while neither stage was in view, so both names can only come from the friends
    // the map kept.
    EXPECT_EQ(markerNames(map->getStage(23))[0], "Bo");
    EXPECT_TRUE(stage->getPlayerMarker()->isVisible());
    // The player's picture is a single sprite that moves from marker to marker, so it must now
    // hang under the marker of stage 22.
    EXPECT_EQ(map->getPlayerMarkerImage()->getParent(), stage->getPlayerMarker());
}

// ---- logging in and out ------------------------------------------------------------------------------------

TEST_F(AdventureMapFriendsTest, LoginAndLogoutChangeTheConnectButtonInItsPlace) {
    // The scale depends on the login state, 1 when logged in and 0.6 when logged out. The opacity
    // depends on the menu: a button made while the menu is closed has to start invisible.
    const struct {
        const char* name;
        bool login;
        bool menuOpen;
        float scale;
        int opacity;
    } cases[] = {
        {"login, menu closed", true, false, 1.f, 0},
        {"login, menu open", true, true, 1.f, 255},
        {"logout, menu closed", false, false, 0.6f, 0},
        {"logout, menu open", false, true, 0.6f, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FriendsMap* map = openMap();
        ASSERT_NE(map, nullptr);
        qx::Sprite* old = map->giveConnectButton(c.menuOpen);
        // Held so that the old button can still be examined after the map lets go of it. It also
        // keeps its address taken, so the new button cannot get the same one and pass for the old.
        old->retain();
        qx::Node* menu = old->getParent();
        if (c.login) {
            map->didLoginToFacebook();
        } else {
            map->didLogoutFromFacebook();
        }
        qx::Sprite* button = map->connectButton();
        ASSERT_NE(button, old);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_FALSE(map->getUIElements()->containsObject(old));
        EXPECT_TRUE(map->getUIElements()->containsObject(button));
        // The new button takes over the parent, z-order, tag and position of the old one, so code
        // that finds it by tag or moves the menu goes on working.
        EXPECT_EQ(button->getParent(), menu);
        EXPECT_EQ(button->getZOrder(), 3);
        EXPECT_EQ(button->getTag(), FriendsMap::kConnectTag);
        EXPECT_EQ(button->getPosition(), qx::Vec2(300.f, 40.f));
        EXPECT_FLOAT_EQ(button->getScale(), c.scale);
        EXPECT_EQ(button->getOpacity(), c.opacity);
        old->release();
        settle();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapFriendsTest, TheConnectButtonLogsInWhenOnlineAndNotConnected) {
    const struct {
        const char* name;
        bool online;
        bool loggedIn;
        bool firstExperience;
        // The source names where the login came from and changes during the first experience.
        // Being offline and being connected both prevent a login, but only the first shows the
        // player a message.
        const char* source;  // nullptr: no login
        bool message;
    } cases[] = {
        {"online", true, false, false, "Adventure_Map", false},
        {"during the first experience", true, false, true, "Adventure_Map_First_Time_Experience", false},
        {"offline", false, false, false, nullptr, true},
        {"already connected", true, true, false, nullptr, false},
    };
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connected = c.online;
        standInLoggedIn(c.loggedIn);
        map->setDuringFirstExperience(c.firstExperience);
        // This flag is global, so a login in one case would look like one in the next if it were
        // not cleared.
        g_fHasUserClickedFacebookConnect = false;
        const size_t logins = postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF");
        const size_t messages = logCount("Please Check your internet connection and try again later");
        map->connectToFB();
        EXPECT_TRUE(logged("Facebook connect pressed"));
        // In this setting an attempted login ends in the notification that it did not succeed, so
        // a new post is the sign that one was started.
        EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF") > logins, c.source != nullptr);
        EXPECT_EQ(g_fHasUserClickedFacebookConnect, c.source != nullptr);
        if (c.source) {
            EXPECT_EQ(FacebookManager::getInstance()->getLoginSource(), c.source);
        }
        EXPECT_EQ(logCount("Please Check your internet connection and try again later") > messages, c.message);
    }
    // Cleared once more after the last case, so that tests which run later do not start with the
    // mark of a connect press.
    g_fHasUserClickedFacebookConnect = false;
}

// The first-time experience's connect step works only on the open menu with connecting allowed.
TEST_F(AdventureMapFriendsTest, TheConnectStepLogsInOnlyFromTheOpenMenu) {
    const struct {
        const char* name;
        bool menuOpen;
        bool enabled;
        bool login;
    } cases[] = {
        {"open and enabled", true, true, true},
        {"closed", false, true, false},
        {"open, connecting off", true, false, false},
    };
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    qx::Sprite* button = map->giveConnectButton(true);
    // The colour follows the enabled flag alone. With the menu closed the button is still white,
    // yet pressing it does nothing, so both conditions have to be checked at the press.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map->setMenuOpen(c.menuOpen);
        map->toggleFacebookButtonState(c.enabled);
        EXPECT_EQ(button->getColor(), c.enabled ? qx::Color3B(255, 255, 255) : qx::Color3B(128, 128, 128));
        // The press is recognised by the log line that connectToFB writes, which shows that
        // onFBPressed went on to it.
        const size_t presses = logCount("Facebook connect pressed");
        map->onFBPressed();
        EXPECT_EQ(logCount("Facebook connect pressed") > presses, c.login);
    }
    g_fHasUserClickedFacebookConnect = false;
}

TEST_F(AdventureMapFriendsTest, TheSyncInformationReopensTheMapUntilTheMapIsLeft) {
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    qx::NotificationCenter::getInstance()->postNotification(AdventureMapLayer::kSyncFinishedEvent);
    // The map does not reopen within the notification itself, so time has to pass before the new
    // instance is looked up.
    advanceSeconds(0.5);
    AdventureMapLayer* reopened = AdventureMapLayer::instance();
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, map);
    // The new map has to be a child of the scene that is running, and not of one that has been
    // replaced.
    EXPECT_EQ(reopened->getParent(), qx::Director::getInstance()->getRunningScene());

    // The map is left (and still held, as a transition away holds it): a sync that finishes afterwards leaves
    // the lobby alone.
    qx::Scene* lobby = qx::Scene::create();
    // Without this the map could be destroyed together with its scene, and the test would say
    // nothing about a map that is still alive but has been left.
    reopened->retain();
    reopened->exit();
    qx::Director::getInstance()->replaceScene(lobby);
    advance();
    qx::NotificationCenter::getInstance()->postNotification(AdventureMapLayer::kSyncFinishedEvent);
    advanceSeconds(0.5);
    // Had the map reacted to the second notification, it would have opened again and taken the
    // lobby's place.
    EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), lobby);
    // Balances the retain above, now that the late notification has been tried on the living map.
    reopened->release();
}

TEST_F(AdventureMapFriendsTest, TheDownloadedPictureBecomesThePlayersPicture) {
    FriendsMap* map = openMap();
    ASSERT_NE(map, nullptr);
    qx::Sprite* picture = map->getPlayerMarkerImage();
    ASSERT_NE(picture, nullptr);
    const qx::Size size = map->playerImageSize();
    // The expected scales are this size divided by that of the picture, so a size of zero would
    // make them meaningless.
    ASSERT_GT(size.width, 0.f);
    // The picture is twice as wide as it is high, so mixing up its width and height would give
    // wrong scales.
    writeFile("avatar.png", pngBytes(40, 20));
    const struct {
        const char* name;
        qx::Ref* reply;
        bool shown;
    } cases[] = {
        {"no reply", nullptr, false},
        {"a file that is no picture", qx::String::create(writablePath() + "missing.png"), false},
        {"the saved picture", qx::String::create(writablePath() + "avatar.png"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back before each case, so that a scale of 1 afterwards shows that the reply changed
        // nothing.
        picture->setScale(1.f);
        qx::NotificationCenter::getInstance()->postNotification(AdventureMapLayer::kAvatarEvent, c.reply);
        EXPECT_TRUE(logged("AdventureMapLayer::setAvatarTexture"));
        // Width and height are fitted separately, by the size over 40 and the size over 20. The
        // picture fills the frame exactly, even if that stretches it.
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.shown ? size.width / 40.f : 1.f);
        EXPECT_FLOAT_EQ(picture->getScaleY(), c.shown ? size.height / 20.f : 1.f);
    }
    // The sprite stays the same one throughout and only its picture changes, so pointers to it
    // remain valid after a download.
    EXPECT_EQ(map->getAvatarTarget(), picture);
}

}  // namespace
