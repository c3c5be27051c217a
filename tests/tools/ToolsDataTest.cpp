// Form bodies, the wallet shortcuts, the machine entry history and the small data utilities of Tools.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Exercises the parts of Tools that build request text or persist small records. A test seeds the
// key-value store or the wallet, calls Tools, then reads back the return value, the globals and
// the stored text. The singleton store is the shared state, so seeding has to come before the call
// that reads it. Some tests also expect a pending count of zero, meaning that the call flushed its
// own write instead of leaving it for later.
class ToolsDataTest : public qxtest::GameTest {
protected:
    qx::KeyValueStore* store() const { return qx::KeyValueStore::getInstance(); }
};

TEST_F(ToolsDataTest, FormBodiesAreSortedAndPercentEncoded) {
    struct BodyCase {
        std::map<std::string, std::string> fields;
        const char* expected;
    };
    // An empty key marks a ready-made fragment: "x[1]=2" goes in without a key, an equals sign or
    // encoding, and sorts before "k". Ordinary keys and values are both encoded byte by byte, so
    // the two UTF-8 bytes of the last letter become %C3%A9.
    const std::vector<BodyCase> cases = {
        {{{"b", "2"}, {"a", "1"}}, "a=1&b=2"},
        {{{"v", "a b&c"}}, "v=a%20b%26c"},
        {{{"", "x[1]=2"}, {"k", "v"}}, "x[1]=2&k=v"},
        {{{"k", ""}}, "k="},
        {{}, ""},
        {{{"key=1", "-._~Az09+/?%\xc3\xa9"}}, "key%3D1=-._~Az09%2B%2F%3F%25%C3%A9"},
        {{{"parameters", "{\"a\":1}"}}, "parameters=%7B%22a%22%3A1%7D"},
    };
    for (const BodyCase& c : cases) EXPECT_EQ(Tools::mapToPOST(c.fields), c.expected);

    EXPECT_EQ(Tools::addToPOST("", "k", "v"), "k=v");
    EXPECT_EQ(Tools::addToPOST("a=1", "k k", "v&v"), "a=1&k%20k=v%26v");
    EXPECT_EQ(Tools::addToPOST("a=1", "collections[x][y]=3"), "a=1&collections[x][y]=3") << "a fragment is sent as is";
    // The separator depends only on the body being non-empty, so an empty fragment still leaves a
    // trailing ampersand.
    EXPECT_EQ(Tools::addToPOST("a=1", ""), "a=1&");
    EXPECT_EQ(Tools::addToPOST("", "frag=1"), "frag=1");
}

TEST_F(ToolsDataTest, WalletShortcutsAddToTheStoredValueNotToTheGlobal) {
    // Globals that drifted from the store: the store is the authority.
    qxtest::putWallet(5000.0, 999, 999);
    AppSettings::setBalance(100.0);
    AppSettings::setGems(10);
    AppSettings::setBlackDiamonds(50);

    // The stored 100 gives 100 - 30 = 70; starting from the global would give 4970. The global is
    // then overwritten with the new stored amount.
    Tools::addToCoinBalance(-30);
    Tools::addToGemBalance(5);
    Tools::addToBlackDiamondsBalance(-20);

    EXPECT_DOUBLE_EQ(g_rMyBalance, 70.0);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 70.0);
    EXPECT_EQ(g_rMyGems, 15);
    EXPECT_EQ(AppSettings::getGems(), 15);
    EXPECT_EQ(g_rMyBlackDiamonds, 30);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 30);
    EXPECT_EQ(store()->getPendingCount(), 0u) << "persisted before it returns";
}

TEST_F(ToolsDataTest, EntryHistoryStampsTheMachineInItsOwnList) {
    // Medusa must survive the rewrite untouched, while casino starts with an old stamp so that a
    // change can be seen.
    store()->setStringForKey("StagesEntryHistory", R"({"medusa":"0001000124120000","casino":"0001000120000000"})");
    Tools::AddStageEntryToDefaults("casino");
    Tools::AddStageEntryToDefaults("kitties");  // a VIP lounge machine

    const std::string regularText = store()->getStringForKey("StagesEntryHistory");
    EXPECT_EQ(regularText.find(' '), std::string::npos) << "compact JSON";
    const nlohmann::json regular = nlohmann::json::parse(regularText);
    EXPECT_EQ(regular.size(), 2u);
    EXPECT_EQ(regular["medusa"], "0001000124120000") << "other machines keep their date";
    // Stops here if the entry is not a string, because the conversion to std::string below would
    // throw.
    ASSERT_TRUE(regular["casino"].is_string());
    const std::string stamp = regular["casino"];
    EXPECT_EQ(stamp.size(), 16u);
    EXPECT_NE(stamp, "0001000120000000") << "the entry is moved to now";

    const nlohmann::json vip = nlohmann::json::parse(store()->getStringForKey("StagesEntryHistoryVip"));
    EXPECT_EQ(vip.size(), 1u);
    EXPECT_TRUE(vip.contains("kitties"));
    EXPECT_FALSE(regular.contains("kitties"));
    EXPECT_EQ(store()->getPendingCount(), 0u);
}

TEST_F(ToolsDataTest, EntryHistorySkipsSneakPeeksAndRepairsABadList) {
    // The flag's key ends in the machine's tag, so it holds back the entry for this machine only.
    store()->setBoolForKey("SNEAK_PEAK_THEME_UNLOCK_kitties", true);
    Tools::AddStageEntryToDefaults("kitties");
    EXPECT_FALSE(store()->keyExists("StagesEntryHistoryVip")) << "a sneak peek into the lounge is not a visit";

    // One text that does not parse and two that are valid JSON but not objects. In each case the
    // old content is dropped and the history restarts with medusa alone.
    for (const char* bad : {"not json", "[1,2]", "\"text\""}) {
        store()->setStringForKey("StagesEntryHistory", bad);
        Tools::AddStageEntryToDefaults("medusa");
        const nlohmann::json history = nlohmann::json::parse(store()->getStringForKey("StagesEntryHistory"));
        EXPECT_TRUE(history.is_object()) << bad;
        EXPECT_EQ(history.size(), 1u) << bad;
    }
}

TEST_F(ToolsDataTest, DownloadableFeaturesAreExactlyThoseWithAPackageVersion) {
    // clang-format off
    const std::vector<std::string> features = {
        "bonus_tnt", "hilogame", "mega_ball", "wishing_well", "sack_hunt_bonus", "bonus_catch_the_dwarf",
        "bonus_vellora_blocks", "money_train", "magical_chest", "puzzle_experience", "jackpot_win_experience",
        "royal_jackpot_bonus", "scratch_off_card", "bubbles_cannon_bonus", "super_cards", "inbox",
        "interactive_watch_video_promo", "diving_underwater", "home_world_portal", "lottery_dude", "easter_2018",
        "world_cup_2018", "halloween_2018", "christmas_2018"
    };
    // clang-format on
    ASSERT_EQ(features.size(), 24u);
    for (const std::string& feature : features) {
        EXPECT_TRUE(Tools::isDownloadableFeature(feature)) << feature;
        // An empty version means that the feature has no package, so both lookups have to agree
        // for every name.
        EXPECT_NE(AppSettings::getRequiredVersionOfFeatureAssets(feature), "") << feature;
    }
    // Names match exactly: a capital letter or a trailing space is enough to miss.
    for (const char* other : {"Inbox", "casino", "", "inbox "})
        EXPECT_FALSE(Tools::isDownloadableFeature(other)) << other;
}

TEST_F(ToolsDataTest, SmallUtilities) {
    EXPECT_TRUE(Tools::hasPrefix("StageTagNotAvailable", "Stage"));
    EXPECT_FALSE(Tools::hasPrefix("Stage", "StageTagNotAvailable"));
    EXPECT_TRUE(Tools::hasPrefix("abc", ""));
    EXPECT_FALSE(Tools::hasPrefix("abc", "abd"));
    EXPECT_EQ(Tools::getCurrentDeviceName(), "");

    qx::Dictionary* dictionary = Tools::intMapToDictionary({{"casino", 3}, {"medusa", 1}});
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->getReferenceCount(), 1u) << "the caller's reference, not autoreleased";
    EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"casino", "medusa"}));
    // The number is borrowed from the dictionary, so it is read before the release below.
    auto* three = dynamic_cast<qx::Integer*>(dictionary->objectForKey("casino"));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getValue(), 3);
    dictionary->release();

    Tools::logEvent("Valid Purchase");
    EXPECT_TRUE(jniCalls().empty()) << "the event hooks record nothing";
}

TEST_F(ToolsDataTest, AdminFreeSpinsCoverTheirMachinesAndTheLoungeByItsFlag) {
    EXPECT_FALSE(Tools::isThemeInAdminFreeSpins("casino")) << "nothing saved, nothing waiting";
    EXPECT_FALSE(Tools::isThemeInAdminFreeSpins("vip_lounge"));

    // The tags are one comma-separated string and the flag is the text "0" or "1", not a JSON
    // boolean.
    store()->setStringForKey(
        "admin_free_spins",
        R"({"message":"Enjoy","themetags":"casino,medusa","free_spins":"5","bet":"100","is_vip":"0"})");
    EXPECT_TRUE(Tools::isThemeInAdminFreeSpins("casino"));
    EXPECT_TRUE(Tools::isThemeInAdminFreeSpins("medusa"));
    EXPECT_FALSE(Tools::isThemeInAdminFreeSpins("retro"));
    EXPECT_FALSE(Tools::isThemeInAdminFreeSpins("vip_lounge"));

    store()->setStringForKey("admin_free_spins",
                             R"({"message":"VIP","themetags":"kitties","free_spins":"5","bet":"100","is_vip":"1"})");
    // The lounge is not among the tags; the flag alone answers for it, while kitties is still
    // found by its tag.
    EXPECT_TRUE(Tools::isThemeInAdminFreeSpins("vip_lounge"));
    EXPECT_TRUE(Tools::isThemeInAdminFreeSpins("kitties"));

    // Text that does not parse counts as no offer, and the earlier VIP offer is not remembered.
    store()->setStringForKey("admin_free_spins", "{broken");
    EXPECT_FALSE(Tools::isThemeInAdminFreeSpins("kitties"));
}

}  // namespace
