// The machines the in-machine features run on: the rotating-event candidates (by machine kind alone), the
// rotating Santa, the flying gem lists the server replaces, the machine-specific bonuses, adventure maps and
// tournament machines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/FeatureMachineListTable.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using Tags = std::vector<std::string>;

// Without its extension, each file name is also the name of the JSON member that holds the list
// and the name setFlyingGemMachines takes to choose the list to replace.
const char* const kGemFile = "flying_gem_machine_list.json";
const char* const kSackFile = "flying_gem_sack_machine_list.json";

// The helpers prepare the device state that the lists depend on (banners, list files, stored
// copies) and read the list files back directly, so a case can tell what was written from what a
// query merely answered.
class FeatureMachineListTest : public qxtest::GameTest {
protected:
    // A file that can't be opened gives an empty string, because the stream has nothing to read. A
    // case relies on this to show that a list hasn't been written yet.
    std::string fileText(const std::string& name) {
        std::ifstream file(writablePath() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Parses without exceptions and answers the marker "<no list>" when the text is broken or the
    // member is absent. That keeps a missing list apart from one that is present and empty, which
    // is a valid state here.
    Tags listInFile(const std::string& name, const std::string& member) {
        const nlohmann::json root = nlohmann::json::parse(fileText(name), nullptr, false);
        if (!root.is_object() || !root.contains(member)) return {"<no list>"};
        return root.at(member).get<Tags>();
    }
    // The machine's lobby banner as the banner download leaves it on the device.
    void putBannerOnDevice(const std::string& tag) {
        // The banner path is absolute but writeFile takes a name below the writable folder, so the
        // folder's length is cut off the front. The content is no real image; the cases need the
        // file to be there.
        const std::string full = Tools::getAssetsPathByBanner(tag);
        writeFile(full.substr(writablePath().size()), "png");
    }
    // A file written by an older run or cut short: no store copy beside it.
    void replaceListFile(const std::string& name, const std::string& text) {
        // The copy goes first, since the reader can take the list from it and would then never
        // look at the text written next.
        qx::KeyValueStore::getInstance()->removeKey(writablePath() + name);
        writeFile(name, text);
    }
};

// Tests that the tags appear in the lobby in the same order, with gaps allowed. With a lobby of a,
// b, c, the list a, c passes and c, a fails, because the search goes on from the last hit and
// never turns back. An empty list passes.
bool inLobbyOrder(const Tags& tags) {
    const Tags lobby = GameConstants::getStageTags();
    auto from = lobby.begin();
    for (const std::string& tag : tags) {
        from = std::find(from, lobby.end(), tag);
        if (from == lobby.end()) return false;
        // Steps past the hit so that a repeated tag can't match the same lobby entry twice.
        ++from;
    }
    return true;
}

bool has(const Tags& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

TEST_F(FeatureMachineListTest, LeprechaunAndHotMachinesComeFromTheMachineKindsInLobbyOrder) {
    const Tags leprechaun = AppSettings::getStagesAvailableForLeprechaun();
    const Tags hot = AppSettings::getStagesAvailableForHotMachine();
    // The order check and the loop below would pass on an empty list without testing anything, so
    // this has to hold first. The hot list then can't be empty either, as it must contain the
    // whole leprechaun list.
    ASSERT_FALSE(leprechaun.empty());
    EXPECT_TRUE(inLobbyOrder(leprechaun));
    EXPECT_TRUE(inLobbyOrder(hot));
    for (const std::string& tag : leprechaun) EXPECT_TRUE(has(hot, tag)) << tag << " is a leprechaun machine only";
    EXPECT_TRUE(has(leprechaun, "casino"));

    // Coin machines without constant odds, but with wilds of their own: hot machines, never the leprechaun's.
    for (const char* tag : {"japan", "ladybug", "texas", "circus", "dragon"}) {
        EXPECT_FALSE(has(leprechaun, tag)) << tag;
        EXPECT_TRUE(has(hot, tag)) << tag;
    }
    for (const char* tag : {"haunted", "video_poker", "arcade", "dxball", "cats", "kitties", "vip_lounge",
                            "adventure_world", "casino_match", "christmas_2014", "latino", "wolfpack"}) {
        EXPECT_FALSE(has(leprechaun, tag)) << tag;
        EXPECT_FALSE(has(hot, tag)) << tag;
    }
    // Checked over the whole hot list: none of its machines has a currency bet, constant odds or a
    // place in the VIP lounge. The leprechaun machines are a subset, so the same holds for them.
    for (const std::string& tag : hot) {
        EXPECT_EQ(AppSettings::getCurrencyBetForTheme(tag), 0) << tag;
        EXPECT_FALSE(AppSettings::isConstantOddsStage(tag)) << tag;
        EXPECT_FALSE(AppSettings::isVipLoungeTheme(tag)) << tag;
    }
}

TEST_F(FeatureMachineListTest, RotatingJackpotAndSantaWalkTheVipLounge) {
    const Tags lounge = MachineKindTable::vipLoungeMachines();
    // Must stop the case on a wrong size, since the iterator arithmetic below would leave the
    // vector if it held fewer than two machines.
    ASSERT_EQ(lounge.size(), 13u);
    EXPECT_EQ(lounge.front(), "romance_of_three_kingdoms");
    EXPECT_EQ(lounge.back(), "kitties");
    // The jackpot skips the first two lounge machines and Santa only the first. Of 13 machines
    // that leaves 11 and 12, with "peking_opera" at index 2 as the first jackpot machine.
    EXPECT_EQ(AppSettings::getStagesAvailableForRotatingJackpot(), Tags(lounge.begin() + 2, lounge.end()));
    EXPECT_EQ(AppSettings::getStagesAvailableForRotatingJackpot().front(), "peking_opera");
    EXPECT_EQ(AppSettings::getStagesAvailableForRotatingSanta(), Tags(lounge.begin() + 1, lounge.end()));
}

TEST_F(FeatureMachineListTest, AFreshInstallWritesTheDefaultListsOnTheFirstTest) {
    const Tags defaults = AppSettings::getDefaultThemesWithFlyingGem();
    ASSERT_EQ(defaults.size(), 12u);
    EXPECT_EQ(defaults.front(), "double_dragon");
    EXPECT_EQ(defaults.back(), "christmas_star");
    EXPECT_EQ(AppSettings::getDefaultThemesWithFlyingGemSack(), defaults);

    // The query itself creates the file: finding none, it logs once, writes the default list and
    // answers from it.
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("arcade"));
    EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), defaults);
    EXPECT_EQ(logCount("AppSettings::flyingGemList - no "), 1u);
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("christmas_star"));
    // The shorter text matches every message that starts with this name, so the unchanged count
    // shows that the second query logged nothing of the kind.
    EXPECT_EQ(logCount("AppSettings::flyingGemList"), 1u) << "the written file is read from then on";
    EXPECT_TRUE(fileText(kSackFile).empty()) << "each list is written by its own test";

    // The answer is no, yet the file is written all the same: storing the default depends on the
    // file being absent and not on the machine being found.
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGemSack("casino"));
    EXPECT_EQ(listInFile(kSackFile, "flying_gem_sack_machine_list"), defaults);
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGemSack("golden_totem"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("Arcade"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem(""));
}

TEST_F(FeatureMachineListTest, AServerListKeepsOnlyMachinesWithTheirBannerOnTheDevice) {
    putBannerOnDevice("casino");
    putBannerOnDevice("rich");
    // An unknown name is dropped and logged while the rest of the server's list is still taken
    // over.
    AppSettings::setFlyingGemMachines({"casino", "no_such_machine"}, "flying_gem_machine_list");
    EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), Tags{"casino"});
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("casino"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("arcade")) << "the server's list replaces the default";
    EXPECT_EQ(logCount("Error: Theme 'no_such_machine' for flying gem machine doesn't exist. Continuing to the "
                       "next theme."),
              1u);

    // Neighbours that name no machine, a repeated one, and a machine whose banner is still to download.
    AppSettings::setFlyingGemMachines({"bad_one", "bad_two", "rich", "bad_one", "golf", "casino"},
                                      "flying_gem_sack_machine_list");
    EXPECT_EQ(listInFile(kSackFile, "flying_gem_sack_machine_list"), (Tags{"rich", "casino"}));
    EXPECT_EQ(logCount("Error: Theme 'bad_one'"), 1u);
    EXPECT_EQ(logCount("Error: Theme 'bad_two'"), 1u);
    EXPECT_EQ(logCount("Error: Theme 'golf'"), 1u);
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGemSack("rich"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGemSack("golf"));
}

TEST_F(FeatureMachineListTest, AnEmptyServerListStaysEmpty) {
    // The only name is dropped, so the stored list is empty. It must count as a list the server
    // has set and not as a missing one, or the default machines would come back.
    AppSettings::setFlyingGemMachines({"no_such_machine"}, "flying_gem_machine_list");
    EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), Tags{});
    for (const std::string& tag : AppSettings::getDefaultThemesWithFlyingGem()) {
        EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem(tag)) << tag;
    }
    // Read again after all the queries above, because a query is what writes the default when it
    // finds no list.
    EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), Tags{});
}

// The list read from the stored copy is kept while that copy and the file are unchanged: a new copy, or the
// file gone from under it, is seen at the next test.
TEST_F(FeatureMachineListTest, AKeptListFollowsItsStoredCopyAndItsFile) {
    putBannerOnDevice("casino");
    putBannerOnDevice("rich");
    AppSettings::setFlyingGemMachines({"casino"}, "flying_gem_machine_list");
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("casino"));
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("casino"));
    // Only the stored copy changes here; the file still names casino. The answers that follow
    // therefore show that the copy takes precedence over the file's content.
    qx::KeyValueStore::getInstance()->setStringForKey(writablePath() + kGemFile,
                                                      "{\"flying_gem_machine_list\":[\"rich\"]}");
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("rich"));
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("casino"));

    // List files are written in the background. Without this wait a pending write could create the
    // file again after it was removed.
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    ASSERT_EQ(std::remove((writablePath() + kGemFile).c_str()), 0);
    // The stored copy still names rich, but a copy without its file no longer counts. The query
    // falls back to the default list, which holds "wonderland" and not "rich", and writes the file
    // anew.
    EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("rich"));
    EXPECT_EQ(logCount("AppSettings::flyingGemList - no "), 1u);
    EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("wonderland"));
    EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), AppSettings::getDefaultThemesWithFlyingGem());
}

TEST_F(FeatureMachineListTest, AnUnreadableListFileReadsAsTheDefaultAndIsRewritten) {
    // The texts include a list cut off inside a name, plain words, an object without the member, a
    // string where the array belongs and an array at the root. Several name casino, which isn't a
    // default machine, so a no for casino together with a yes for wonderland proves that nothing
    // was taken from them.
    for (const char* text : {"", "{\"flying_gem_machine_list\":[\"casi", "not json", "{}",
                             "{\"flying_gem_machine_list\":\"casino\"}", "[\"casino\"]"}) {
        replaceListFile(kGemFile, text);
        // The log grows over the whole loop, so each text is compared with the count just before
        // its own query. A plain search would succeed on a message left by an earlier text.
        const size_t before = logCount("AppSettings::flyingGemList");
        EXPECT_TRUE(AppSettings::doesMachineHaveFlyingGem("wonderland")) << text;
        EXPECT_FALSE(AppSettings::doesMachineHaveFlyingGem("casino")) << text;
        EXPECT_GT(logCount("AppSettings::flyingGemList"), before) << text;
        EXPECT_EQ(listInFile(kGemFile, "flying_gem_machine_list"), AppSettings::getDefaultThemesWithFlyingGem())
            << text;
    }
}

TEST_F(FeatureMachineListTest, MachineSpecificBonusesAndTheirReportNames) {
    EXPECT_TRUE(AppSettings::hasThemeSpecificBonus("candy"));
    // Having a bonus and having a report name are separate facts: "christmas" and "kronos_mystery"
    // answer true here but have an empty name in the table below. An empty name therefore doesn't
    // mean that there is no bonus.
    EXPECT_TRUE(AppSettings::hasThemeSpecificBonus("christmas"));
    EXPECT_TRUE(AppSettings::hasThemeSpecificBonus("kronos_mystery"));
    EXPECT_TRUE(AppSettings::hasThemeSpecificBonus("haunted"));
    EXPECT_FALSE(AppSettings::hasThemeSpecificBonus("casino"));
    EXPECT_FALSE(AppSettings::hasThemeSpecificBonus(""));

    struct BonusCase {
        const char* tag;
        const char* bonus;
    };
    // The name doesn't identify the machine either, since "flowers" and "bluestreef" share one.
    const std::vector<BonusCase> cases = {
        {"candy", "CLAW_CRANE"},
        {"egytian", "EGYPT_MATCH"},
        {"pirateslegends", "PIRATES_CANNON"},
        {"haunted", "HAUNTED_HOUSE"},
        {"dragon", "DRAGON_HUNT"},
        {"ladybug", "SNAIL_RACE"},
        {"flowers", "BONUS_THEME_MATCH_BONUS"},
        {"bluestreef", "BONUS_THEME_MATCH_BONUS"},
        {"christmas", ""},
        {"kronos_mystery", ""},
        {"casino", ""},
        {"", ""},
    };
    for (const BonusCase& c : cases) EXPECT_EQ(AppSettings::getThemeSpecificBonusTag(c.tag), c.bonus) << c.tag;
    EXPECT_EQ(AppSettings::getThemeSpecificBonusTag("christmas"), "") << "a lookup adds no entry";
}

TEST_F(FeatureMachineListTest, AdventureMapsAndTournamentMachines) {
    EXPECT_EQ(AppSettings::getAllChallengeMapTags(),
              (Tags{"adventure_world", "adventure_easter", "adventure_halloween", "adventure_space"}));
    for (const std::string& tag : AppSettings::getAllChallengeMapTags()) EXPECT_TRUE(AppSettings::isAdventureMap(tag));
    // The lookup returns the name itself for a tournament machine and an empty string otherwise,
    // so the result serves as both the tag and the yes or no. The case of the letters counts.
    EXPECT_EQ(AppSettings::getTournamentStageTagByName("castle"), "castle");
    EXPECT_EQ(AppSettings::getTournamentStageTagByName("surfing"), "surfing");
    EXPECT_EQ(AppSettings::getTournamentStageTagByName("golf"), "");
    EXPECT_EQ(AppSettings::getTournamentStageTagByName(""), "");
    EXPECT_EQ(AppSettings::getTournamentStageTagByName("Castle"), "");
}

TEST_F(FeatureMachineListTest, TheTeleportingSackMachines) {
    EXPECT_EQ(FeatureMachineListTable::teleportingSackMachines(), (Tags{"new_orleans"}));
    EXPECT_TRUE(AppSettings::doesMachineHaveTeleportingSack("new_orleans"));
    EXPECT_FALSE(AppSettings::doesMachineHaveTeleportingSack("casino"));
    EXPECT_FALSE(AppSettings::doesMachineHaveTeleportingSack("New_orleans"));
}

}  // namespace
