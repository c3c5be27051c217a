// A wallet value that a setter has returned from is in the store's file: a child process saves the wallet,
// reports through a pipe, and is killed with SIGKILL at once; the parent reopens the file and finds it all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "data/AppSettings.h"
#include "net/TaskManager.h"
#include "platform/EngineEntries.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

class WalletDurabilityTest : public qxtest::GameTest {};

TEST_F(WalletDurabilityTest, SetterValuesSurviveAKillRightAfterTheyReturn) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string path = store->getFilePath();
    ASSERT_FALSE(path.empty());
    AppSettings::setBalance(1.0);  // an older value that must be replaced, not merely present
    // No open database connection may cross the fork, nor a running thread: a fork copies the calling thread
    // alone, and a worker that held a lock then (the allocator's, the log's) would leave it held in the child.
    store->close();
    TaskManager::purgeTaskManager();
    qx::engine::stopWorkers();

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        char answer = 'f';
        if (store->open(path)) {
            AppSettings::setBalance(4321.5);
            AppSettings::setGems(77);
            AppSettings::setBlackDiamonds(88);
            AppSettings::setLevel(42);
            answer = 'k';
        }
        if (write(report[1], &answer, 1) != 1) _exit(3);
        // Nothing more happens in the child: no close, no exit handler; the parent kills it here.
        for (;;) pause();
    }
    close(report[1]);
    char answer = 0;
    const ssize_t got = read(report[0], &answer, 1);
    close(report[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(answer, 'k') << "the child could not open the store";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(store->open(path));
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 4321.5);
    EXPECT_EQ(AppSettings::getGems(), 77);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 88);
    EXPECT_EQ(AppSettings::getLevel(), 42);
}

}  // namespace
