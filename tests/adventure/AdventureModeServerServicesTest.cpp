// The adventure mode's requests and replies against the local game server: the odds (reward values and
// challenge changes), the support completions and the progress upload; replies with missing members, wrong
// types and short lists keep what they had.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeChallengeSupportService.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSyncUpdateService.h"
#include "adventure/AdventureTestMaps.h"
#include "app/AppServerFixture.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "platform/FileUtils.h"

namespace {

using namespace adventuretest;
using qxtest::LocalGameServer;

// Most tests make this map the current one; kSpace is the other map, on which support completions
// have to land without the player being moved there.
constexpr const char* kWorld = "adventure_world";
constexpr const char* kSpace = "adventure_space";

// Replies reach the services in two ways: handed straight to the response method, which suits
// tables of faulty bodies, or through ask(), which runs a real request against the local server so
// that the sent fields can be read back. Progress is checked in the stored files, not in the
// manager's memory.
class AdventureModeServerServicesTest : public apptest::AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // With the writable folder as the sole search path, a test sees the map definitions it
        // wrote itself.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath()});
    }
    void TearDown() override {
        // The shared manager outlives a test. Without this reset its active challenge and odds
        // values would leak into the next one.
        AdventureModeChallengeManager* shared = AdventureModeChallengeManager::sharedManager();
        shared->clearActiveChallenge();
        shared->getOddsService()->loadDefaults();
        AppServerTest::TearDown();
    }
    void writeMap(const std::string& map, const std::vector<ChapterSpec>& chapters) {
        // The file name comes from the collection itself, so the definitions lie where the manager
        // will look for them.
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(map), mapDefinitions(map, chapters));
    }
    // The status is not limited to HTTP codes: the odds table passes 7 for a transfer that failed.
    static HttpResponse* reply(const std::string& body, int status = 200, const std::string& tag = "") {
        return HttpResponse::create(status, body, tag);
    }
};

// Describes the complete state after a reply, not the difference, so values the reply leaves alone
// must be listed too.
struct OddsExpected {
    int base;
    float bronze, silver, gold;
    std::vector<std::pair<std::string, std::string>> updates;  // "uuid.key" -> text, the whole dictionary
};

void expectOdds(const AdventureModeChallengeOddsService* odds, const OddsExpected& expected) {
    EXPECT_EQ(odds->getBaseValue(), expected.base);
    // Positions 0, 1 and 2 stand for bronze, silver and gold.
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(0), expected.bronze);
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(1), expected.silver);
    EXPECT_FLOAT_EQ(odds->getFactorForPosition(2), expected.gold);
    // No reply in the table carries this value, so it has to stay the same through good and bad
    // replies alike.
    EXPECT_FLOAT_EQ(odds->getRewardValueForChapterComplete(), 0.3f);
    // The two levels are flattened into pairs: {"u":{"targetEventCount":40}} becomes
    // ("u.targetEventCount", "40"). Comparing the whole list also catches entries that should have
    // gone.
    std::vector<std::pair<std::string, std::string>> held;
    qx::Dictionary* updates = odds->getChallengeUpdatesDictionary();
    for (const std::string& uuid : updates->keys()) {
        auto* changes = dynamic_cast<qx::Dictionary*>(updates->objectForKey(uuid));
        // A failed assertion leaves this helper, not the test, so the table goes on with its next
        // case.
        ASSERT_NE(changes, nullptr) << uuid;
        for (const std::string& key : changes->keys())
            held.emplace_back(uuid + "." + key, changes->valueForKey(key)->getString());
    }
    // Both lists are sorted because the order in which a dictionary returns its keys is not part
    // of what is tested.
    std::sort(held.begin(), held.end());
    std::vector<std::pair<std::string, std::string>> wanted = expected.updates;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(held, wanted);
}

TEST_F(AdventureModeServerServicesTest, OddsRepliesSetTheValuesAndKeepThemOnAnyFault) {
    // Before every case: the values of an earlier good reply.
    const std::string earlier =
        R"({"rewardValues":{"adventureModeBaseValue":700,"adventureModeBronzePercent":0.1,)"
        R"("adventureModeSilverPercent":0.2,"adventureModeGoldPercent":0.4},"challengeUpdates":{"old":{"k":"1"}}})";
    // Mirrors the text of the earlier reply value by value; a change to one needs the same change
    // in the other.
    const OddsExpected kept = {700, 0.1f, 0.2f, 0.4f, {{"old.k", "1"}}};
    struct Case {
        const char* what;
        std::string body;
        int status;
        OddsExpected expected;
    };
    // Values are taken in the order base, bronze, silver, gold, changes. A missing member is
    // passed over, but a faulty one stops the reading and leaves what was already taken: base 800
    // with bronze "x" gives 800, while gold 0.9 and the changes are not reached. A good changes
    // object replaces the old dictionary as a whole, so "old.k" disappears. Within it, an entry
    // that is no object ends the reading after "a", whereas a value of the wrong type drops the
    // whole entry "b", its good "k" included.
    const Case cases[] = {
        {"numbers and texts",
         R"({"rewardValues":{"adventureModeBaseValue":"600","adventureModeBronzePercent":0.25,)"
         R"("adventureModeSilverPercent":"0.35","adventureModeGoldPercent":0.6}})",
         200,
         {600, 0.25f, 0.35f, 0.6f, {{"old.k", "1"}}}},
        {"changes as texts",
         R"({"challengeUpdates":{"u":{"targetEventCount":40,"timeLimitInSeconds":"600"}}})",
         200,
         {700, 0.1f, 0.2f, 0.4f, {{"u.targetEventCount", "40"}, {"u.timeLimitInSeconds", "600"}}}},
        {"a missing silver",
         R"({"rewardValues":{"adventureModeBaseValue":800,"adventureModeGoldPercent":"0.9"}})",
         200,
         {800, 0.1f, 0.2f, 0.9f, {{"old.k", "1"}}}},
        {"a base that is no integer",
         R"({"rewardValues":{"adventureModeBaseValue":600.5,"adventureModeGoldPercent":1}})", 200, kept},
        {"a base text without a number", R"({"rewardValues":{"adventureModeBaseValue":"many"}})", 200, kept},
        {"a negative base", R"({"rewardValues":{"adventureModeBaseValue":-5}})", 200, kept},
        {"a bad factor ends the reading",
         R"({"rewardValues":{"adventureModeBaseValue":800,"adventureModeBronzePercent":"x",)"
         R"("adventureModeGoldPercent":0.9},"challengeUpdates":{"u":{"k":"v"}}})",
         200,
         {800, 0.1f, 0.2f, 0.4f, {{"old.k", "1"}}}},
        {"a negative factor", R"({"rewardValues":{"adventureModeSilverPercent":-0.3}})", 200, kept},
        {"a factor beyond a float", R"({"rewardValues":{"adventureModeSilverPercent":1e300}})", 200, kept},
        // Either would ask a reward of more coins than a wallet holds.
        {"a base past its maximum", R"({"rewardValues":{"adventureModeBaseValue":2147483647}})", 200, kept},
        {"a factor past its maximum", R"({"rewardValues":{"adventureModeBronzePercent":3.0e19}})", 200, kept},
        {"reward values of the wrong type", R"({"rewardValues":[600],"challengeUpdates":{}})", 200, kept},
        {"null members", R"({"rewardValues":null,"challengeUpdates":null})", 200, kept},
        {"changes that are no object", R"({"challengeUpdates":["u"]})", 200, kept},
        {"an entry that is no object ends the changes",
         R"({"challengeUpdates":{"a":{"k":1},"b":5,"c":{"k":2}}})",
         200,
         {700, 0.1f, 0.2f, 0.4f, {{"a.k", "1"}}}},
        {"a value of the wrong type drops its entry",
         R"({"challengeUpdates":{"a":{"k":"1"},"b":{"k":"2","t":1.5}}})",
         200,
         {700, 0.1f, 0.2f, 0.4f, {{"a.k", "1"}}}},
        {"a null entry is passed over",
         R"({"challengeUpdates":{"a":null,"b":{"k":"v"}}})",
         200,
         {700, 0.1f, 0.2f, 0.4f, {{"b.k", "v"}}}},
        {"no JSON", "{\"rewardValues\":", 200, kept},
        {"a failed request", R"({"rewardValues":{"adventureModeBaseValue":900}})", 500, kept},
        {"a failed transfer", "", 7, kept},
    };
    AdventureModeChallengeOddsService* odds = AdventureModeChallengeOddsService::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        odds->loadDefaults();
        // Puts the service back into the kept state before each case. Without it the 600 of the
        // first case would still stand in the second, which expects 700.
        odds->responsePollServer(reply(earlier));
        odds->responsePollServer(reply(c.body, c.status));
        expectOdds(odds, c.expected);
    }
}

TEST_F(AdventureModeServerServicesTest, TheOddsPollNamesTheActiveChallengeAndItsReplyReachesTheManager) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const std::string endpoint = AdventureModeChallengeOddsService::kEndpoint;
    const std::string body = R"({"rewardValues":{"adventureModeBaseValue":"650"}})";
    for (const char* active : {"", "u-17"}) {
        SCOPED_TRACE(active);
        // Without a name the manager gets a null challenge, and the request must then leave out
        // the challenge_id field.
        manager->setActiveChallenge(*active ? AdventureModeChallenge::create(active, "retro") : nullptr);
        // Without fresh defaults the second pass would find the 650 of the first and pass even if
        // its own reply never arrived.
        manager->getOddsService()->loadDefaults();
        ask(endpoint, body, [manager] { manager->pollServerForChanges(); });
        // The checks rely on index 0 being the request of this pass, also in the second one.
        const LocalGameServer::Request request = server.requestsTo(endpoint).at(0);
        // The count tells a field that was left out from one sent with no text.
        EXPECT_EQ(request.fieldCount("challenge_id"), *active ? 1u : 0u);
        EXPECT_EQ(request.field("challenge_id"), active);
        EXPECT_EQ(request.field("device_id"), "device-1") << "the common fields";
        EXPECT_EQ(manager->getOddsService()->getBaseValue(), 650);
    }
}

TEST_F(AdventureModeServerServicesTest, SupportRepliesCompleteTheirChallengesOnEveryMap) {
    // A chapter is written as the medals that open it, then one string per stage with one letter
    // per challenge: here a single chapter that needs no medals, with one stage holding one
    // event-count challenge.
    writeMap(kWorld, {{{}, {"e"}}});
    writeMap(kSpace, {{{}, {"ee"}}});
    // This id is the "adventure_space/0/0" spelled out in the bodies below: map, stage, position.
    // The map is not the current one, so a completion has to reach across maps.
    const std::string first = uuid(kSpace, 0, 0);
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool completes;
    };
    // An unknown id is passed over and the known one beside it still completes. An element of the
    // wrong type voids the whole list instead: the valid id before the 7 stays open, so the list
    // must be checked before anything is completed.
    const Case cases[] = {
        {"a success", R"({"status":"success","challenges":["unknown","adventure_space/0/0"]})", 200, true},
        {"no success", R"({"status":"failure","challenges":["adventure_space/0/0"]})", 200, false},
        {"a status of the wrong type", R"({"status":true,"challenges":["adventure_space/0/0"]})", 200, false},
        {"an empty list", R"({"status":"success","challenges":[]})", 200, false},
        {"no list", R"({"status":"success"})", 200, false},
        {"a list of the wrong type", R"({"status":"success","challenges":"adventure_space/0/0"})", 200, false},
        {"an element that is no text", R"({"status":"success","challenges":["adventure_space/0/0",7]})", 200, false},
        {"no JSON", R"({"status":"success","challenges":["adventure_space/0/0")", 200, false},
        {"a failed request", R"({"status":"success","challenges":["adventure_space/0/0"]})", 500, false},
    };
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case stores a completion. Left in place, its "3" would show up in the later
        // cases, which expect nothing stored.
        qx::FileUtils::getInstance()->removeFile(AdventureModeChallengeManager::progressFileForMap(kSpace));
        manager->loadProgressForCurrentMap(kWorld);
        AdventureModeChallengeSupportService::Instance()->pollServerResponse(reply(c.body, c.status));
        // State "3" is a completed challenge; "-" is what the helper returns when the file holds
        // no such value.
        EXPECT_EQ(storedValue(kSpace, first, "state"), c.completes ? "3" : "-");
        EXPECT_EQ(manager->getCurrentActiveMap(), kWorld) << "the player stays on the map of before";
        // The body is logged for refused replies as well, not just for those that complete
        // something.
        EXPECT_TRUE(logged("AdventureModeChallengeSupportService::pollServerResponse - " + c.body));
    }

    // The poll: the player's ids, and the reply through the reply tag.
    qx::FileUtils::getInstance()->removeFile(AdventureModeChallengeManager::progressFileForMap(kSpace));
    manager->loadProgressForCurrentMap(kWorld);
    const std::string endpoint = AdventureModeChallengeSupportService::kEndpoint;
    // Now the same good body takes the whole way through the server, so the request fields and the
    // routing of the reply are covered too.
    ask(endpoint, cases[0].body, [] { AdventureModeChallengeSupportService::pollServer(); });
    EXPECT_EQ(server.requestsTo(endpoint).at(0).field("facebookid"), "0");
    // This endpoint spells the field without an underscore, unlike the device_id of the odds and
    // upload requests.
    EXPECT_EQ(server.requestsTo(endpoint).at(0).field("deviceid"), "device-1");
    EXPECT_EQ(storedValue(kSpace, first, "state"), "3");
}

TEST_F(AdventureModeServerServicesTest, SupportCompletionsWaitForARunningChallenge) {
    writeMap(kWorld, {{{}, {"e"}}});
    writeMap(kSpace, {{{}, {"e"}}});
    RunnableManager* manager = RunnableManager::create();
    manager->retain();  // across the frames
    manager->loadProgressForCurrentMap(kWorld);
    // The flag must be up before the completions come in, or they would be written at once and
    // there would be no wait to observe.
    manager->setChallengeRunning(true);
    AdventureModeChallengeSupportService::Instance()->onGotChallengesFromSupport(list({text(uuid(kSpace, 0, 0))}),
                                                                                 manager);
    // Two seconds of frames with the flag up must leave the file alone, even though the completion
    // belongs to a map other than the running one.
    advanceSeconds(2.0);
    EXPECT_EQ(storedValue(kSpace, uuid(kSpace, 0, 0), "state"), "-");
    EXPECT_EQ(manager->getCurrentActiveMap(), kWorld);
    manager->setChallengeRunning(false);
    // Nobody hands the list over again: the waiting completions have to notice by themselves,
    // within a second, that the run has ended.
    advanceSeconds(1.0);
    EXPECT_EQ(storedValue(kSpace, uuid(kSpace, 0, 0), "state"), "3");
    EXPECT_EQ(manager->getCurrentActiveMap(), kWorld);
    manager->release();
}

TEST_F(AdventureModeServerServicesTest, TheUploadSendsEachUnlockedChallengeAsFormFieldsOfItsOwn) {
    // Stage 0 holds a find-item challenge at position 0 and an event-count challenge at position
    // 1; stage 1 is there to stay locked.
    writeMap(kWorld, {{{}, {"fe", "e"}}});
    RunnableManager* manager = RunnableManager::create();
    manager->loadProgressForCurrentMap(kWorld);
    // Both casts are unchecked and rest on the letter order "fe" above; swapping the letters would
    // make them invalid.
    auto* eggs = static_cast<AdventureModeFindItemChallenge*>(manager->getChallengeByUUID(uuid(kWorld, 0, 0)));
    eggs->setItemFound("dragonEggsCollection_red");
    auto* spins = static_cast<AdventureModeEventCountChallenge*>(manager->getChallengeByUUID(uuid(kWorld, 0, 1)));
    // Loading unlocks position 0 alone, as its bronze is still open. Position 1 is unlocked by
    // hand so that its count has a reason to be uploaded.
    spins->setState(AdventureModeChallengeStateUnlocked);
    spins->setEventCount(4);

    const std::string endpoint = AdventureModeSyncUpdateService::kEndpoint;
    ask(endpoint, R"({"status":"ok"})", [manager] { AdventureModeSyncUpdateService::updateServerSyncData(manager); });
    const LocalGameServer::Request request = server.requestsTo(endpoint).at(0);
    // Builds names such as challenges[adventure_world/0/0][state], the bracket form in which every
    // value is a form field of its own.
    auto field = [&](int position, const char* key) {
        return request.field("challenges[" + uuid(kWorld, 0, position) + "][" + key + "]");
    };
    EXPECT_EQ(field(0, "UUID"), uuid(kWorld, 0, 0));
    EXPECT_EQ(field(0, "state"), "1");
    EXPECT_EQ(field(0, "findItem"), "1") << "the number of eggs found";
    // The dictionary of single items stays on the device; the server gets the count under findItem
    // instead.
    EXPECT_EQ(request.fieldCount("challenges[" + uuid(kWorld, 0, 0) + "][itemsFound]"), 0u);
    EXPECT_EQ(field(1, "state"), "1");
    EXPECT_EQ(field(1, "eventCount"), "4");
    EXPECT_EQ(request.fieldCount("challenges[" + uuid(kWorld, 1, 0) + "][state]"), 0u) << "a locked stage";
    EXPECT_EQ(request.field("device_id"), "device-1");
    EXPECT_EQ(request.fieldCount("challenges"), 0u) << "no field holds the items as one value";
    EXPECT_TRUE(logged(R"(AdventureModeSyncUpdateService::responseUpdateServerSyncData - {"status":"ok"})"));
}

TEST_F(AdventureModeServerServicesTest, EveryCompletedChallengeIsUploaded) {
    writeMap(kWorld, {{{}, {"ee", "e"}}});
    RunnableManager* manager = RunnableManager::create();
    manager->loadProgressForCurrentMap(kWorld);
    AdventureModeChallenge* first = manager->getChallengeByUUID(uuid(kWorld, 0, 0));
    ASSERT_NE(first, nullptr);
    // The state is set first: the completion handler is given a challenge that already counts as
    // completed.
    first->setState(AdventureModeChallengeStateCompleted);
    const std::string endpoint = AdventureModeSyncUpdateService::kEndpoint;
    // No upload is asked for here. The completion handler has to start it itself, or no request
    // would arrive.
    ask(endpoint, R"({"status":"ok"})", [manager, first] { manager->handleChallengeCompletion(first); });
    const LocalGameServer::Request request = server.requestsTo(endpoint).at(0);
    EXPECT_EQ(request.field("challenges[" + uuid(kWorld, 0, 0) + "][state]"), "3");
    // The same request already shows the next challenge as unlocked, so the unlocking has to
    // happen before the upload's fields are collected.
    EXPECT_EQ(request.field("challenges[" + uuid(kWorld, 0, 1) + "][state]"), "1") << "the stage's next challenge";
}

}  // namespace
