// The executor: queue choice, the game-thread queue (one task a frame, in a later frame), the worker
// queues' ordering, task ownership of targets, shutdown, and the ordered hand-overs of the host's replays.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/CallbackTask.h"
#include "net/HttpRequestTask.h"
#include "net/NetFixture.h"
#include "net/ProgressNotificationTask.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"

using nettest::ReplyRecorder;

namespace {

// A gate a worker task can wait behind, opened by the test.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;

    void pass() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            entered = true;
            changed.notify_all();
        }
        // The test's wait for the entry wakes on hand-overs.
        TaskExecutor::noteHandOver();
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool hasEntered() {
        std::lock_guard<std::mutex> lock(mutex);
        return entered;
    }
};

class GatedTask : public Task {
public:
    GatedTask(Gate& gate, std::atomic<int>& ran) : _gate(gate), _ran(ran) {}
    void onExecute() override {
        _gate.pass();
        ++_ran;
        markTaskCompleted();
    }

private:
    Gate& _gate;
    std::atomic<int>& _ran;
};

class FlagTask : public Task {
public:
    explicit FlagTask(std::atomic<int>& ran, bool fail = false) : _ran(ran), _fail(fail) {}
    void onExecute() override {
        ++_ran;
        markTaskCompleted();
        if (_fail) throw std::runtime_error("task failure");
    }

private:
    std::atomic<int>& _ran;
    bool _fail;
};

class ThrowingReceiver : public qx::Ref {
public:
    void onReply(qx::Ref*) { throw std::runtime_error("handler failure"); }
};

}  // namespace

class TaskExecutorTest : public nettest::NetTest {};

// Queue lengths indexed by queue number; the rule reads them one at a time.
struct QueueChoiceCase {
    const char* name;
    int pool;
    std::vector<size_t> lengths;  // 16 entries
    int expected;
};

TEST_F(TaskExecutorTest, QueueChoiceTakesFirstEmptyElseLowestShortest) {
    auto lengths = [](std::initializer_list<std::pair<int, size_t>> set, size_t rest) {
        std::vector<size_t> all(16, rest);
        for (const auto& entry : set) all[static_cast<size_t>(entry.first)] = entry.second;
        return all;
    };
    const QueueChoiceCase cases[] = {
        {"downloads 2,0,1", 1, lengths({{12, 2}, {13, 0}, {14, 1}}, 0), 13},
        {"requests all 3", 0, lengths({}, 3), 0},
        {"requests q0=3 q5=1 rest 2", 0, lengths({{0, 3}, {5, 1}}, 2), 5},
        {"requests ignore download queues", 0, lengths({{12, 0}, {13, 0}, {14, 0}, {15, 0}}, 4), 0},
        {"analytics always 15", 2, lengths({{15, 9}}, 0), 15},
        {"pool 7 spans all sixteen", 7, lengths({{15, 0}}, 1), 15},
        {"pool -1 spans all sixteen", -1, lengths({{9, 0}}, 2), 9},
        {"255 or more never beats the first", 0, lengths({}, 300), 0},
        {"254 beats the first at 255", 0, lengths({{0, 255}, {3, 254}}, 400), 3},
        {"downloads first of equals", 1, lengths({{12, 4}, {13, 4}, {14, 4}}, 0), 12},
    };
    for (const auto& c : cases) {
        int chosen = TaskExecutor::selectQueue(c.pool, [&](int i) { return c.lengths[static_cast<size_t>(i)]; });
        EXPECT_EQ(chosen, c.expected) << c.name;
    }
}

TEST_F(TaskExecutorTest, PoolsKeepToTheirQueues) {
    TaskManager* hub = TaskManager::getTaskManager();
    // Nothing listens on this port: the requests fail fast and are never delivered (no target).
    const std::string nowhere = "http://127.0.0.1:9/none.php";
    for (int i = 0; i < 30; ++i) {
        Task* task = hub->postURL(nowhere, "", "t", nullptr, nullptr, 0);
        // Tasks are freed on the game thread only, so the pointer stays valid until the next frame.
        EXPECT_GE(task->getQueueIndex(), 0);
        EXPECT_LE(task->getQueueIndex(), 11);
    }
    for (int i = 0; i < 6; ++i) {
        auto* task = new HttpRequestTask(nowhere, "", "d", nullptr, nullptr);
        hub->getExecutor()->runTaskOnAuxThread(task, 1);
        EXPECT_GE(task->getQueueIndex(), 12);
        EXPECT_LE(task->getQueueIndex(), 14);
    }
    for (int i = 0; i < 4; ++i) {
        auto* task = new HttpRequestTask(nowhere, "", "a", nullptr, nullptr);
        hub->getExecutor()->runTaskOnAuxThread(task, 2);
        EXPECT_EQ(task->getQueueIndex(), 15);
    }
}

TEST_F(TaskExecutorTest, GameThreadRunsOneTaskPerFrameOldestFirstNeverAtOnce) {
    TaskManager* hub = TaskManager::getTaskManager();
    auto* recorder = new ReplyRecorder();
    std::vector<HttpResponse*> replies;
    for (int i = 0; i < 3; ++i) {
        auto* reply = new HttpResponse(200, "", "tag" + std::to_string(i));
        hub->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), reply);
        reply->release();
    }
    EXPECT_TRUE(recorder->deliveries.empty()) << "queued work never runs synchronously";

    uint64_t start = qx::Director::getInstance()->getTotalFrames();
    runFrames(4);
    ASSERT_EQ(recorder->deliveries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder->deliveries[i].tag, "tag" + std::to_string(i));
        EXPECT_EQ(recorder->deliveries[i].frame, start + 1 + i) << "one per frame, in consecutive frames";
        EXPECT_EQ(recorder->deliveries[i].thread, gameThread());
    }
    recorder->release();
}

TEST_F(TaskExecutorTest, TaskCountKeepsARunTaskUntilTheNextScan) {
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    auto* recorder = new ReplyRecorder();
    executor->runTaskOnMainThread(new CallbackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr));
    EXPECT_EQ(executor->getQueueLength(TaskExecutor::kMainQueueIndex), 1u);
    advance();
    EXPECT_EQ(recorder->deliveries.size(), 1u);
    EXPECT_EQ(executor->getQueueLength(TaskExecutor::kMainQueueIndex), 1u) << "run, not yet swept";
    advance();
    EXPECT_EQ(executor->getQueueLength(TaskExecutor::kMainQueueIndex), 0u);
    EXPECT_EQ(recorder->deliveries.size(), 1u) << "a completed task never runs again";
    recorder->release();
}

TEST_F(TaskExecutorTest, QueuedTaskWaitsForItsQueueWhileOtherQueuesRun) {
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    Gate gate;
    std::atomic<int> gatedRan{0};
    std::atomic<int> analyticsRan{0};
    std::atomic<int> requestRan{0};
    executor->runTaskOnAuxThread(new GatedTask(gate, gatedRan), 2);
    ASSERT_TRUE(waitFor([&] { return gate.hasEntered(); }));
    executor->runTaskOnAuxThread(new FlagTask(analyticsRan), 2);
    executor->runTaskOnAuxThread(new FlagTask(requestRan), 0);

    ASSERT_TRUE(waitFor([&] { return requestRan.load() == 1; })) << "queue 0 runs while queue 15 is busy";
    EXPECT_EQ(analyticsRan.load(), 0) << "queue 15 runs one task at a time";
    gate.release();
    ASSERT_TRUE(waitFor([&] { return analyticsRan.load() == 1; }));
    EXPECT_EQ(gatedRan.load(), 1);
}

TEST_F(TaskExecutorTest, WorkerRunsItsQueueInOrder) {
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    std::mutex mutex;
    std::vector<int> order;
    class OrderTask : public Task {
    public:
        OrderTask(std::mutex& m, std::vector<int>& o, int n) : _m(m), _o(o), _n(n) {}
        void onExecute() override {
            {
                std::lock_guard<std::mutex> lock(_m);
                _o.push_back(_n);
            }
            markTaskCompleted();
        }

    private:
        std::mutex& _m;
        std::vector<int>& _o;
        int _n;
    };
    for (int i = 0; i < 50; ++i) executor->runTaskOnAuxThread(new OrderTask(mutex, order, i), 2);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return order.size() == 50;
    }));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST_F(TaskExecutorTest, ExceptionsAreContainedOnWorkersAndOnTheGameThread) {
    TaskManager* hub = TaskManager::getTaskManager();
    TaskExecutor* executor = hub->getExecutor();
    std::atomic<int> ran{0};
    executor->runTaskOnAuxThread(new FlagTask(ran, true), 2);
    executor->runTaskOnAuxThread(new FlagTask(ran), 2);
    ASSERT_TRUE(waitFor([&] { return ran.load() == 2; })) << "the worker survives a throwing task";

    auto* receiver = new ThrowingReceiver();
    auto* recorder = new ReplyRecorder();
    hub->exceCallBackTask(receiver, callfuncO_selector(ThrowingReceiver::onReply), nullptr);
    hub->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    runFrames(3);
    EXPECT_EQ(recorder->deliveries.size(), 1u) << "the frame loop survives a throwing handler";
    receiver->release();
    recorder->release();
}

TEST_F(TaskExecutorTest, NotifyCompletionWithoutTargetOnlyCompletes) {
    std::atomic<int> ran{0};
    FlagTask* task = new FlagTask(ran);
    EXPECT_FALSE(task->isCompleted());
    task->notifyCompletion(nullptr);
    EXPECT_TRUE(task->isCompleted());
    EXPECT_EQ(ran.load(), 0);
    task->release();
}

TEST_F(TaskExecutorTest, TaskKeepsItsTargetAliveUntilItIsFreed) {
    TaskManager* hub = TaskManager::getTaskManager();
    int before = ReplyRecorder::alive();
    auto* recorder = new ReplyRecorder();
    hub->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    recorder->release();  // the screen that made the request is gone
    EXPECT_EQ(ReplyRecorder::alive(), before + 1) << "the task holds the target";
    advance();  // runs on the live target
    advance();  // sweeps the task, which frees the target
    EXPECT_EQ(ReplyRecorder::alive(), before);
}

TEST_F(TaskExecutorTest, ProgressNotificationCarriesTagAndPercent) {
    std::string tag;
    int percent = -1;
    auto* observer = new ReplyRecorder();
    qx::NotificationCenter::getInstance()->addObserver(
        observer, "THEME_DOWNLOAD_PROGRESS_CHANGED", [&](qx::Ref* object) {
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            ASSERT_NE(info, nullptr);
            tag = info->valueForKey("themeTag")->getString();
            auto* number = dynamic_cast<qx::Integer*>(info->objectForKey("percent"));
            ASSERT_NE(number, nullptr);
            percent = number->getValue();
        });
    TaskManager::getTaskManager()->postOnUIThreadNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", "casino", 42);
    EXPECT_EQ(percent, -1);
    advance();
    EXPECT_EQ(tag, "casino");
    EXPECT_EQ(percent, 42);
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
}

TEST_F(TaskExecutorTest, ForeignThreadHandsNotificationsToTheGameThread) {
    TaskManager* hub = TaskManager::getTaskManager();
    std::vector<std::thread::id> postedOn;
    std::vector<std::string> texts;
    auto* observer = new ReplyRecorder();
    qx::NotificationCenter::getInstance()->addObserver(observer, "PURCHASE_EVENT", [&](qx::Ref* object) {
        postedOn.push_back(std::this_thread::get_id());
        texts.push_back(static_cast<qx::String*>(object)->getString());
    });
    std::thread javaThread([hub] {
        for (int i = 0; i < 5; ++i) hub->postOnUIThreadNotification("PURCHASE_EVENT", "n" + std::to_string(i));
    });
    javaThread.join();
    EXPECT_TRUE(postedOn.empty());
    runFrames(5);
    ASSERT_EQ(postedOn.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(postedOn[i], gameThread());
        EXPECT_EQ(texts[i], "n" + std::to_string(i));
    }
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
}

TEST_F(TaskExecutorTest, ShutdownFreesQueuedTasksWithoutRunningThem) {
    TaskManager* hub = TaskManager::getTaskManager();
    int before = ReplyRecorder::alive();
    auto* recorder = new ReplyRecorder();
    for (int i = 0; i < 4; ++i) hub->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    Gate gate;
    std::atomic<int> ran{0};
    hub->getExecutor()->runTaskOnAuxThread(new GatedTask(gate, ran), 2);
    std::atomic<int> waiting{0};
    hub->getExecutor()->runTaskOnAuxThread(new FlagTask(waiting), 2);
    ASSERT_TRUE(waitFor([&] { return gate.hasEntered(); }));
    // The running task finishes during the join (the gate opens once the close has begun); the one behind
    // it never starts. The executor lives until then: its join waits for the gated task.
    TaskExecutor* closing = hub->getExecutor();
    std::thread opener([&gate, closing] {
        qxtest::waitForHandOvers([closing] { return closing->isStopping(); });
        gate.release();
    });
    TaskManager::purgeTaskManager();
    opener.join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(waiting.load(), 0);
    EXPECT_TRUE(recorder->deliveries.empty());
    EXPECT_EQ(recorder->getReferenceCount(), 1u) << "every task let go of the target";
    recorder->release();
    EXPECT_EQ(ReplyRecorder::alive(), before);

    // A fresh hub after the purge works and is stepped by the frame loop again.
    auto* again = new ReplyRecorder();
    TaskManager::getTaskManager()->exceCallBackTask(again, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    advance();
    EXPECT_EQ(again->deliveries.size(), 1u);
    again->release();
}

// A thread that waits for the workers blocks on their hand-overs: a finished worker task and a delivery
// queued for the game thread each wake it, so does the close (nothing more will come), and a wait that
// nothing answers ends at its deadline.
TEST_F(TaskExecutorTest, HandOversWakeAWaiterAndTheDeadlineEndsAWaitNothingAnswers) {
    using Clock = std::chrono::steady_clock;
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    uint64_t seen = TaskExecutor::getHandOverCount();
    EXPECT_FALSE(TaskExecutor::waitForHandOver(seen, Clock::now())) << "nothing was handed over";

    std::atomic<int> ran{0};
    executor->runTaskOnAuxThread(new FlagTask(ran), 0);
    ASSERT_TRUE(TaskExecutor::waitForHandOver(seen, Clock::now() + std::chrono::seconds(30)));
    EXPECT_EQ(ran.load(), 1) << "a task is handed over after it ran";
    ASSERT_TRUE(waitFor([&] { return executor->getTaskCount() == 0; })) << "and swept";

    auto* recorder = new ReplyRecorder();
    seen = TaskExecutor::getHandOverCount();
    TaskManager::getTaskManager()->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    EXPECT_TRUE(TaskExecutor::waitForHandOver(seen, Clock::now())) << "counted when queued, no wait needed";
    advance();
    EXPECT_EQ(recorder->deliveries.size(), 1u);
    recorder->release();

    seen = TaskExecutor::getHandOverCount();
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = TaskExecutor::waitForHandOver(seen, Clock::now() + std::chrono::seconds(30)); });
    TaskManager::purgeTaskManager();
    waiter.join();
    EXPECT_TRUE(woke.load()) << "the close wakes a waiter";
}

TEST_F(TaskExecutorTest, HubSchedulesItselfAgainAfterADirectorReset) {
    TaskManager* hub = TaskManager::getTaskManager();
    qx::Director::getInstance()->reset();
    EXPECT_EQ(TaskManager::getTaskManager(), hub);
    auto* recorder = new ReplyRecorder();
    hub->exceCallBackTask(recorder, callfuncO_selector(ReplyRecorder::onReply), nullptr);
    advance();
    EXPECT_EQ(recorder->deliveries.size(), 1u);
    recorder->release();
}

// ---- ordered hand-overs (the desktop host's replays) -----------------------------------------------------

namespace {

// What reached the game thread, in order, with the frame of each.
class Journal : public qx::Ref {
public:
    void note(const std::string& event) {
        events.push_back(event);
        frames.push_back(qx::Director::getInstance()->getTotalFrames());
    }
    void onReply(qx::Ref* reply) { note(static_cast<HttpResponse*>(reply)->getTag() + " reply"); }

    std::vector<std::string> events;
    std::vector<uint64_t> frames;
};

// A worker's task: it waits behind its gate (when it has one), reports the percents as progress, hands over
// a note when asked, then its reply to the journal.
class ReplyTask : public Task {
public:
    ReplyTask(Journal* journal, std::string tag, Gate* gate = nullptr, std::vector<int> percents = {},
              bool note = false)
        : Task(journal, callfuncO_selector(Journal::onReply)),
          _journal(journal),
          _tag(std::move(tag)),
          _gate(gate),
          _percents(std::move(percents)),
          _note(note) {}
    void onExecute() override {
        if (_gate) _gate->pass();
        Journal* journal = _journal;
        const std::string tag = _tag;
        for (int percent : _percents) {
            TaskManager::handOverProgress(
                "ReplyTask::progress", [journal, tag, percent] { journal->note(tag + " " + std::to_string(percent)); });
        }
        if (_note)
            TaskManager::handOverToGameThread("ReplyTask::note", [journal, tag] { journal->note(tag + " note"); });
        auto* reply = new HttpResponse(200, "", _tag);
        notifyCompletionOnMainThread(reply);
        reply->release();
    }

private:
    Journal* _journal;
    std::string _tag;
    Gate* _gate;
    std::vector<int> _percents;
    bool _note;
};

}  // namespace

class OrderedHandOversTest : public TaskExecutorTest {
protected:
    void TearDown() override {
        TaskExecutorTest::TearDown();
        TaskExecutor::setOrderedHandOvers(false);
    }

    // The workers have ended and swept every task: what they handed over waits on the game-thread queue.
    bool workersDone() {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        return waitFor(
            [executor] { return executor->getTaskCount() == executor->getQueueLength(TaskExecutor::kMainQueueIndex); });
    }
};

// Three requests whose replies come back last first: a device hands them over as they come, the host's replays
// in the order of the requests, one a frame as before.
TEST_F(OrderedHandOversTest, RepliesReachTheGameInTheOrderOfTheirRequestsWhateverOrderTheyCome) {
    struct Case {
        bool ordered;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{true, {"a reply", "b reply", "c reply"}}, Case{false, {"c reply", "b reply", "a reply"}}}) {
        SCOPED_TRACE(c.ordered ? "ordered" : "as they come");
        TaskManager::purgeTaskManager();
        TaskExecutor::setOrderedHandOvers(c.ordered);
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        auto* journal = new Journal();
        Gate gates[3];
        const char* tags[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) executor->runTaskOnAuxThread(new ReplyTask(journal, tags[i], &gates[i]), 0);
        ASSERT_TRUE(waitFor([&] { return gates[0].hasEntered() && gates[1].hasEntered() && gates[2].hasEntered(); }));
        for (int i = 2; i >= 0; --i) {
            gates[i].release();
            ASSERT_TRUE(
                waitFor([&] { return executor->getQueueLength(TaskExecutor::kMainQueueIndex) == size_t(3 - i); }));
        }
        ASSERT_TRUE(workersDone());
        TaskExecutor::settle();
        const uint64_t start = qx::Director::getInstance()->getTotalFrames();
        runFrames(3);
        EXPECT_EQ(journal->events, c.expected);
        EXPECT_EQ(journal->frames, (std::vector<uint64_t>{start + 1, start + 2, start + 3}));
        journal->release();
    }
}

// A reply that came before the settle that follows its request waits for it, however fast it came: the frame
// it reaches the game in is the request's, not the worker's. What the game thread queues goes at once.
TEST_F(OrderedHandOversTest, AReplyWaitsForTheSettleAfterItsRequestHoweverSoonItCame) {
    TaskExecutor::setOrderedHandOvers(true);
    TaskManager* hub = TaskManager::getTaskManager();
    auto* journal = new Journal();
    TaskExecutor::settle();
    hub->getExecutor()->runTaskOnAuxThread(new ReplyTask(journal, "soon"), 0);
    ASSERT_TRUE(workersDone());
    hub->runOnGameThread([journal] { journal->note("game"); });
    runFrames(3);
    EXPECT_EQ(journal->events, std::vector<std::string>{"game"});
    TaskExecutor::settle();
    advance();
    EXPECT_EQ(journal->events, (std::vector<std::string>{"game", "soon reply"}));
    journal->release();
}

// How many progress reports a transfer makes is the network's: the host's replays hand over a task's last
// report of a kind only, in the place of its first, and the task's other hand-overs as they were made.
TEST_F(OrderedHandOversTest, OnlyTheLastProgressReportOfATaskIsHandedOver) {
    struct Case {
        bool ordered;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{true, {"p 99", "p note", "p reply"}}, Case{false, {"p 10", "p 50", "p 99", "p note", "p reply"}}}) {
        SCOPED_TRACE(c.ordered ? "ordered" : "as they come");
        TaskManager::purgeTaskManager();
        TaskExecutor::setOrderedHandOvers(c.ordered);
        auto* journal = new Journal();
        TaskManager::getTaskManager()->getExecutor()->runTaskOnAuxThread(
            new ReplyTask(journal, "p", nullptr, {10, 50, 99}, true), 1);
        ASSERT_TRUE(workersDone());
        TaskExecutor::settle();
        runFrames(static_cast<int>(c.expected.size()) + 1);
        EXPECT_EQ(journal->events, c.expected);
        journal->release();
    }
}

// A swept task's last hold of its target (a screen closed while its request ran) is let go of once settled,
// at the same step on every run, not when its worker happened to sweep it.
TEST_F(OrderedHandOversTest, ASweptTaskLetsGoOfItsTargetOnceSettled) {
    TaskExecutor::setOrderedHandOvers(true);
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    const int before = ReplyRecorder::alive();
    auto* recorder = new ReplyRecorder();
    TaskExecutor::settle();
    executor->runTaskOnAuxThread(new HttpRequestTask("http://127.0.0.1:1/closed", "", "t", recorder, nullptr), 0);
    recorder->release();
    ASSERT_TRUE(workersDone());
    runFrames(2);
    EXPECT_EQ(ReplyRecorder::alive(), before + 1) << "the task still holds the target";
    TaskExecutor::settle();
    advance();
    EXPECT_EQ(ReplyRecorder::alive(), before);
}
