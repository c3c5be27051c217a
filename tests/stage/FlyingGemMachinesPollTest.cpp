// The server's lists of the machines whose flying diamond and flying sack can come as gems: one table of
// replies, each stored or refused as a whole.

#include <fstream>
#include <string>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "stage/SurpriseStage.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

// Checks how the stage takes the server's two machine lists, by handing replies to its handler and
// by polling the local server. The results are read from AppSettings, not from the stage, which is
// why a reply can still be checked after the stage is gone. A machine counts only if its banner
// file exists, so the tests install banners before any list is set or served.
class FlyingGemMachinesPollTest : public SurpriseTest {
protected:
    // Only machines whose lobby banner is on the device are kept in a list.
    static void installBanner(const std::string& tag) {
        const std::string path = Tools::getAssetsPathByBanner(tag);
        // An ofstream does not create missing directories, so the folder has to exist before the
        // file is opened.
        qx::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the helper returns.
        std::ofstream(path) << "png";
    }
};

// The stored flag speaks for the whole reply; the two casino flags tell the lists apart, as in the
// row where one list is empty and only the other holds the casino.
struct ReplyCase {
    const char* name;
    int status;
    const char* body;
    bool stored;
    bool gemOnCasino;
    bool gemSackOnCasino;
};

// Before each reply both lists hold "wonderland" only.
const ReplyCase kReplies[] = {
    {"both lists", 200, R"({"flying_gem_machine_list":["casino"],"flying_gem_sack_machine_list":["casino"]})", true,
     true, true},
    {"an empty list empties that list", 200,
     R"({"flying_gem_machine_list":["casino"],"flying_gem_sack_machine_list":[]})", true, true, false},
    {"only one list", 200, R"({"flying_gem_machine_list":["casino"]})", false, false, false},
    {"a null list", 200, R"({"flying_gem_machine_list":["casino"],"flying_gem_sack_machine_list":null})", false, false,
     false},
    {"a list that is no array", 200,
     R"({"flying_gem_machine_list":"casino","flying_gem_sack_machine_list":["casino"]})", false, false, false},
    {"an entry that is no string", 200,
     R"({"flying_gem_machine_list":["casino",7],"flying_gem_sack_machine_list":["casino"]})", false, false, false},
    {"a body that does not parse", 200, R"({"flying_gem_machine_list":["casino")", false, false, false},
    {"a failed request", 500, R"({"flying_gem_machine_list":["casino"],"flying_gem_sack_machine_list":["casino"]})",
     false, false, false},
};

TEST_F(FlyingGemMachinesPollTest, RepliesAreStoredOnlyWhenBothListsAreSound) {
    installBanner("casino");
    // The starting lists name this machine, and without its banner it would not be kept in them.
    installBanner("wonderland");
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        // Set again for each row, since an accepted reply replaces both lists.
        AppSettings::setFlyingGemMachines({"wonderland"}, "flying_gem_machine_list");
        AppSettings::setFlyingGemMachines({"wonderland"}, "flying_gem_sack_machine_list");
        stage->responsePollServerForFlyingGemMachines(
            HttpResponse::create(c.status, c.body, "POLL_SERVER_FOR_FLYING_GEM_MACHINES"));
        EXPECT_EQ(AppSettings::doesMachineHaveFlyingGem("casino"), c.gemOnCasino);
        EXPECT_EQ(AppSettings::doesMachineHaveFlyingGemSack("casino"), c.gemSackOnCasino);
        // No reply names wonderland, so it is still listed exactly when the reply was refused.
        // This also tells a refused reply from one that merely left the casino out.
        EXPECT_EQ(AppSettings::doesMachineHaveFlyingGem("wonderland"), !c.stored);
    }
    EXPECT_TRUE(logged("get flying gem machines data corrupted"));
}

TEST_F(FlyingGemMachinesPollTest, UnknownMachinesAreLeftOut) {
    installBanner("casino");
    // The second list is empty but has to be there, because a reply with only one list is refused
    // as a whole and the casino would not be stored either.
    stage->responsePollServerForFlyingGemMachines(HttpResponse::create(
        200, R"({"flying_gem_machine_list":["no_such_machine","casino"],"flying_gem_sack_machine_list":[]})",
        "POLL_SERVER_FOR_FLYING_GEM_MACHINES"));
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("casino"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("no_such_machine"));
}

TEST_F(FlyingGemMachinesPollTest, EachOpeningAsksTheServerWithVersionAndCoins) {
    installBanner("casino");
    server.on("getflyinggemmachines.php",
              qxtest::LocalGameServer::Reply::json(
                  R"({"flying_gem_machine_list":["casino"],"flying_gem_sack_machine_list":["casino"]})"));
    Wallet::putBalance(1234.5, "test");
    // Requests may already have been made while the stage was opening, so the test counts from
    // here and expects exactly one more.
    const size_t before = server.requestCount("getflyinggemmachines.php");
    stage->pollServerForFlyingGemMachines();
    ASSERT_TRUE(advanceUntil([&] { return AppSettings::doesMachineHaveFlyingGemSack("casino"); }, 10.0));
    const auto requests = server.requestsTo("getflyinggemmachines.php");
    ASSERT_EQ(requests.size(), before + 1);
    // The newest request is the one made by this poll; the assertion above guarantees that there
    // is one.
    const auto& request = requests.back();
    EXPECT_EQ(request.field("coins"), "1234.500000");
    EXPECT_EQ(request.fieldCount("coins"), 1u);
    EXPECT_EQ(request.field("version"), Tools::getVersionApp());
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("casino"));
}

}  // namespace

namespace {

// The poll does not keep the machine alive: left before the reply, the stage is freed, and the late reply
// is still stored.
TEST_F(FlyingGemMachinesPollTest, LeavingBeforeTheReplyFreesTheStageAndKeepsTheReply) {
    installBanner("casino");
    server.on("getflyinggemmachines.php",
              qxtest::LocalGameServer::Reply::delayed(
                  R"({"flying_gem_machine_list":[],"flying_gem_sack_machine_list":["casino"]})", 300));
    // The reply is held back by 300, which leaves time to remove the stage while the request is
    // still open.
    stage->pollServerForFlyingGemMachines();
    stage->removeFromParentAndCleanup(true);
    // The fixture's pointer must not outlive the stage it points to.
    stage = nullptr;
    advance();
    // An instance that is gone while the reply is still to come shows that the open request holds
    // no reference to the stage.
    EXPECT_EQ(BaseStage::Instance(), nullptr);
    // The casino is in the sack list only, so this wait ends when the late reply is stored, and
    // the check after it shows that the empty list was stored as empty.
    ASSERT_TRUE(advanceUntil([&] { return AppSettings::doesMachineHaveFlyingGemSack("casino"); }, 10.0));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("casino"));
}

}  // namespace
