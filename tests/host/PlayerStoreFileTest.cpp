// A returning player's store kept as text beside a session: its values are what the launch reads, and a line
// that does not read is logged and skipped without costing the lines around it.

#include <gtest/gtest.h>

#include <string>

#include "PlayerStoreFile.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

// Feeds lines of key, type and value to the host's store reader and checks what ends up in the
// key-value store. One test goes through a file with load and then runs the launch's own reading
// steps over the result. Another hands text straight to apply, with one bad line between two good
// ones, and the last asks for a file that is not there. All of them work on the single
// KeyValueStore instance, so each test sets or measures the state it compares against.
class PlayerStoreFileTest : public qxtest::GameTest {};

TEST_F(PlayerStoreFileTest, ItsValuesAreWhatTheLaunchReads) {
    qxtest::startAsNewPlayer();
    writeFile("player.store",
              "# a returning player\n"
              "notFirstTime bool true\n"
              "isFirstTime  bool false\n"
              "gaveBD bool true\n"
              "\n"
              "appVersion text 2.200\n"
              "level int 60\n"
              "levelPer float 0.25\n"
              "balance double 50000000\n"
              "gems text 5000\n"
              "black_diamonds long 300\n"
              "fbName text   Ada Lovelace  \n");
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    ASSERT_TRUE(host::PlayerStoreFile::load(writablePath() + "player.store", *store));
    EXPECT_EQ(store->getPendingCount(), 0u) << "the values are flushed before the launch";

    app()->setFirstRunParameters();
    EXPECT_FALSE(app()->launch().firstRunEver);
    app()->loadHistoryVariables();
    EXPECT_EQ(g_nLevel, 60);
    // Balance, gems and black diamonds are written as a double, a text and a long, yet the launch
    // must read each as its number.
    EXPECT_EQ(g_rMyBalance, 50000000.0);
    EXPECT_EQ(g_rMyGems, 5000);
    EXPECT_EQ(g_rMyBlackDiamonds, 300);
    EXPECT_FLOAT_EQ(AppSettings::getLevelPercent(), 0.25f);
    // The launch's first-run defaults did not replace the stored wallet.
    EXPECT_EQ(AppSettings::getBalance(), 50000000.0);
    // Spaces around the value are dropped and the one inside it is kept.
    EXPECT_EQ(store->getStringForKey("fbName"), "Ada Lovelace");
    // Ten lines carry a value; the comment line and the blank line are not counted.
    EXPECT_TRUE(logged("PlayerStoreFile::load - 10 values of"));
}

TEST_F(PlayerStoreFileTest, ALineThatDoesNotReadIsLoggedAndSkipped) {
    // The numeric cases sit just past a limit: 2147483648 is one above the largest 32-bit int,
    // 9223372036854775808 one above the largest 64-bit one, and 1e39 fits a double but not a
    // float.
    const struct {
        const char* line;
        const char* logged;
    } cases[] = {
        {"probe", "line 2: \"probe\" has no type"},
        {"probe integer 5", "line 2: unknown type \"integer\""},
        {"probe int 5.5", "line 2: an int is a whole number of 32 bits, not \"5.5\""},
        {"probe int 2147483648", "line 2: an int is a whole number of 32 bits"},
        {"probe int", "line 2: an int is a whole number of 32 bits, not \"\""},
        {"probe long 9223372036854775808", "line 2: a long is a whole number of 64 bits"},
        {"probe bool yes", "line 2: a bool is true or false, not \"yes\""},
        {"probe bool 1", "line 2: a bool is true or false"},
        {"probe double nan", "line 2: a double is a finite number, not \"nan\""},
        {"probe double 1e400", "line 2: a double is a finite number"},
        {"probe float 1e39", "line 2: a float is a finite number"},
    };
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Seeded anew for every case, since the previous pass left level at 7 and balance at
        // 1234.5, which would pass the checks below even if nothing were applied.
        store->setIntegerForKey("probe", 3);
        store->setIntegerForKey("level", 1);
        store->setDoubleForKey("balance", 1.0);
        const std::string text = std::string("level int 7\n") + c.line + "\nbalance double 1234.5\n";
        // The result counts the values applied: level and balance, without the probe line between
        // them.
        EXPECT_EQ(host::PlayerStoreFile::apply(text, "player.store", *store), 2);
        EXPECT_TRUE(logged(std::string("PlayerStoreFile::apply - player.store ") + c.logged)) << logLines().back();
        EXPECT_EQ(store->getTypeForKey("probe"), qx::KeyValueType::INTEGER);
        EXPECT_EQ(store->getIntegerForKey("probe"), 3) << "the stored value stays";
        EXPECT_EQ(store->getIntegerForKey("level"), 7);
        EXPECT_EQ(store->getDoubleForKey("balance"), 1234.5);
    }
}

TEST_F(PlayerStoreFileTest, AFileThatCannotBeReadWritesNothing) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Taken before the load, so the comparison holds however many keys the store already has.
    const size_t keys = store->getKeyCount();
    EXPECT_FALSE(host::PlayerStoreFile::load(writablePath() + "no-such.store", *store));
    EXPECT_TRUE(logged("PlayerStoreFile::load - cannot read"));
    EXPECT_EQ(store->getKeyCount(), keys);
}

}  // namespace
