/*
 * Tests how NotificationCenter registers observers and delivers posts, above all when a handler
 * changes the registrations or frees objects during a delivery. A test registers Listener objects,
 * posts a name and compares the shared journal with the expected order of calls. A Listener can
 * run a hook from inside its handler, which is how the tests remove, add, post again or release in
 * mid-delivery. The centre is a singleton and the log sink is global, so the fixture resets both
 * after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "data/String.h"

namespace qx {
namespace {

// Records every delivery as "<observer>:<handler>" in one shared journal.
class Listener : public Ref {
public:
    // The journal is borrowed from the fixture and must outlive the listener, because each handler
    // call writes to it.
    Listener(std::string name, std::vector<std::string>* journal) : _name(std::move(name)), _journal(journal) {}
    ~Listener() override {
        // The flag lives outside the object, so a test can still read it once the listener is
        // gone.
        if (alive) *alive = false;
        // When a handler releases a listener, this call reaches the centre in the middle of a
        // running post.
        NotificationCenter::getInstance()->removeAllObservers(this);
    }

    void onA(Ref* object) { called("A", object); }
    void onB(Ref* object) { called("B", object); }

    // Runs inside the handler with the listener itself and the posted object. Left empty, the
    // handler only records the call.
    std::function<void(Listener*, Ref*)> then;
    bool* alive = nullptr;
    // Plain addresses without a reference: fit for comparing, not for reading an object that may
    // have been freed.
    std::vector<Ref*> objects;
    int calls = 0;

private:
    // The entry is written before the hook runs, so the entries of a nested post come after that
    // of the handler which caused it.
    void called(const char* handler, Ref* object) {
        _journal->push_back(_name + ":" + handler);
        objects.push_back(object);
        if (then) then(this, object);
        // Handlers go on using their object after whatever they did, as game handlers do.
        ++calls;
    }

    std::string _name;
    std::vector<std::string>* _journal;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        AutoreleasePool::getInstance()->clear();
        // The former sink is kept so that TearDown can put it back.
        _previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // Listeners go first, while the journal still exists. Their destructors take out their own
        // observations, and removeEverything clears what is left.
        for (Listener* l : _owned) l->release();
        center->removeEverything();
        // Post listeners set by the tests capture locals of the test body, which no longer exist
        // here.
        center->setPostListener(nullptr);
        AutoreleasePool::getInstance()->clear();
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        setLogSink(_previousSink);
    }

    // Owned by the test until its end.
    Listener* listener(const std::string& name) {
        // The reference from new belongs to _owned and is given back in TearDown; a test that
        // released it too would release it twice.
        Listener* l = new Listener(name, &journal);
        _owned.push_back(l);
        return l;
    }
    // Owned by nobody but itself: the caller decides when it is released.
    Listener* loose(const std::string& name) { return new Listener(name, &journal); }

    void observeA(Listener* l, const std::string& name, Ref* object = nullptr) {
        // Expects success, so tests of refused registrations call addObserver directly.
        EXPECT_TRUE(center->addObserver(l, notification_selector(Listener::onA), name, object));
    }

    NotificationCenter* center = NotificationCenter::getInstance();
    std::vector<std::string> journal;
    std::vector<std::string> logLines;

private:
    std::vector<Listener*> _owned;
    LogSink _previousSink;
};

using Journal = std::vector<std::string>;

// The names run against the registration order, so sorting by name would fail the test. The third
// listener observes "N" through a function and "OTHER" through a selector; only the first shows
// up, as "OTHER" is never posted.
TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrder) {
    Listener* second = listener("2");
    Listener* first = listener("1");
    Listener* third = listener("3");
    observeA(second, "N");
    observeA(first, "N");
    center->addObserver(third, "N", [this](Ref*) { journal.push_back("3:lambda"); });
    observeA(third, "OTHER");
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"2:A", "1:A", "3:lambda"}));
    center->postNotification("NOBODY");
    EXPECT_EQ(journal.size(), 3u);
}

// Target and name together form the key. Another selector, a function or an object filter does not
// make a second observation, and the refused calls leave the first one as it was.
TEST_F(NotificationCenterTest, OneObservationPerTargetAndName) {
    Listener* l = listener("l");
    observeA(l, "N");
    EXPECT_FALSE(center->addObserver(l, notification_selector(Listener::onB), "N"));
    EXPECT_FALSE(center->addObserver(l, "N", [this](Ref*) { journal.push_back("lambda"); }));
    EXPECT_FALSE(center->addObserver(l, notification_selector(Listener::onA), "N", l));
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"l:A"}));
    EXPECT_EQ(center->getObserverCount("N"), 1);

    // After removal the name is free again, for any handler.
    EXPECT_TRUE(center->removeObserver(l, "N"));
    EXPECT_FALSE(center->removeObserver(l, "N"));
    EXPECT_TRUE(center->addObserver(l, notification_selector(Listener::onB), "N"));
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"l:A", "l:B"}));
}

// Removing the running observer must not make the loop skip the next one, and c must be passed
// over although it was registered when the post began. In the second post b asks for c's removal
// again, which changes nothing.
TEST_F(NotificationCenterTest, ObserverRemovingItselfOrALaterOneDuringDelivery) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    Listener* d = listener("d");
    for (Listener* l : {a, b, c, d}) observeA(l, "N");
    a->then = [&](Listener* self, Ref*) { center->removeObserver(self, "N"); };
    b->then = [&](Listener*, Ref*) { center->removeObserver(c, "N"); };
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"a:A", "b:A", "d:A"}));
    journal.clear();
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"b:A", "d:A"}));
}

// The first post reaches only a: late is new, and b's old observation is gone while its new one
// has to wait. The second post shows the new order, late before b, because b was added again after
// late.
TEST_F(NotificationCenterTest, ObserversAddedDuringDeliveryWaitForTheNextPost) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* late = listener("late");
    observeA(a, "N");
    observeA(b, "N");
    a->then = [&](Listener*, Ref*) {
        center->addObserver(late, notification_selector(Listener::onA), "N");
        // Removed and added again while the post runs: a new observation, also for the next post.
        center->removeObserver(b, "N");
        center->addObserver(b, notification_selector(Listener::onB), "N");
    };
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"a:A"}));
    // Without the hook the second post leaves the registrations alone and shows just what the
    // first one left behind.
    a->then = nullptr;
    journal.clear();
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"a:A", "late:A", "b:B"}));
}

// The outer post calls a, which posts "INNER" and then "OUTER" again. That nested post runs a,
// inner and b to the end before the first one goes on to its own b, hence two "b:A" entries in a
// row.
TEST_F(NotificationCenterTest, NestedPostsRunInsideTheHandler) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* inner = listener("inner");
    observeA(a, "OUTER");
    observeA(b, "OUTER");
    observeA(inner, "INNER");
    int reposts = 0;
    a->then = [&](Listener*, Ref*) {
        center->postNotification("INNER");
        // Re-posting the same name from its own handler, once.
        if (reposts++ == 0) center->postNotification("OUTER");
    };
    std::vector<std::string> posts;
    // The name is reported before its observers are called, so the first "OUTER" precedes the
    // "INNER" posted from its handler.
    center->setPostListener([&](const std::string& name, Ref*) { posts.push_back(name); });
    center->postNotification("OUTER");
    EXPECT_EQ(journal, (Journal{"a:A", "inner:A", "a:A", "inner:A", "b:A", "b:A"}));
    EXPECT_EQ(posts, (std::vector<std::string>{"OUTER", "INNER", "OUTER", "INNER"}));
}

// The filter compares the posted object by address. A post without an object does not pass a
// filter, while an observer without a filter gets all three posts.
TEST_F(NotificationCenterTest, ObjectFilterPassesOnlyThatSender) {
    String* mine = String::create("mine");
    String* other = String::create("other");
    Listener* filtered = listener("filtered");
    Listener* any = listener("any");
    observeA(filtered, "N", mine);
    observeA(any, "N");
    center->postNotification("N", mine);
    center->postNotification("N", other);
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"filtered:A", "any:A", "any:A", "any:A"}));
    EXPECT_EQ(filtered->objects, (std::vector<Ref*>{mine}));
    EXPECT_EQ(any->objects, (std::vector<Ref*>{mine, other, nullptr}));
}

// The hook drops the only reference, yet called() still increments its counter afterwards, so the
// target has to outlive its own handler. It must be gone once postNotification returns.
TEST_F(NotificationCenterTest, TargetFreedInsideItsOwnHandlerIsSafe) {
    bool alive = true;
    Listener* doomed = loose("doomed");
    doomed->alive = &alive;
    Listener* after = listener("after");
    observeA(doomed, "N");
    observeA(after, "N");
    // Its destructor removes it from every name, as game objects do.
    doomed->then = [](Listener* self, Ref*) { self->release(); };
    center->postNotification("N");
    EXPECT_FALSE(alive);
    EXPECT_EQ(journal, (Journal{"doomed:A", "after:A"}));
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"doomed:A", "after:A", "after:A"}));
}

// The victim is destroyed before its turn, and its destructor takes out the observation the
// running post had still to reach.
TEST_F(NotificationCenterTest, LaterObserverFreedByAnEarlierHandlerIsNotCalled) {
    bool alive = true;
    Listener* killer = listener("killer");
    Listener* victim = loose("victim");
    victim->alive = &alive;
    observeA(killer, "N");
    observeA(victim, "N");
    killer->then = [&](Listener*, Ref*) { victim->release(); };
    center->postNotification("N");
    EXPECT_FALSE(alive);
    EXPECT_EQ(journal, (Journal{"killer:A"}));
}

TEST_F(NotificationCenterTest, PostedObjectStaysAliveForTheWholePost) {
    // Created with one reference, which the first handler releases. The second handler can read
    // the string only if the post holds a reference of its own.
    String* payload = new String("payload");
    Listener* releaser = listener("releaser");
    Listener* reader = listener("reader");
    observeA(releaser, "N");
    std::string seen;
    center->addObserver(reader, "N", [&](Ref* object) { seen = static_cast<String*>(object)->getString(); });
    releaser->then = [](Listener*, Ref* object) { object->release(); };
    center->postNotification("N", payload);
    EXPECT_EQ(seen, "payload");
}

// An observation made with a function counts like one made with a selector, giving 3 for "A", "B"
// and "C". The other listener on "A" is untouched.
TEST_F(NotificationCenterTest, RemoveAllObserversCountsEveryName) {
    Listener* l = listener("l");
    Listener* other = listener("other");
    observeA(l, "A");
    observeA(l, "B");
    center->addObserver(l, "C", [](Ref*) {});
    observeA(other, "A");
    EXPECT_TRUE(center->isObserving(l, "B"));
    EXPECT_EQ(center->removeAllObservers(l), 3);
    EXPECT_FALSE(center->isObserving(l, "B"));
    EXPECT_EQ(center->getObserverCount("A"), 1);
    EXPECT_EQ(center->removeAllObservers(l), 0);
    center->postNotification("A");
    EXPECT_EQ(journal, (Journal{"other:A"}));
}

// Both remaining observers vanish under the running post, which then ends without a further call
// and leaves only a registered.
TEST_F(NotificationCenterTest, RemovingEveryObserverMidDeliveryStopsTheRest) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    Listener* c = listener("c");
    for (Listener* l : {a, b, c}) observeA(l, "N");
    a->then = [&](Listener*, Ref*) {
        center->removeAllObservers(b);
        center->removeAllObservers(c);
    };
    center->postNotification("N");
    EXPECT_EQ(journal, (Journal{"a:A"}));
    EXPECT_EQ(center->getObserverCount("N"), 1);
}

// A function that keeps an object alive is destroyed with its observation, and the object may then
// remove observations of its own from its destructor.
TEST_F(NotificationCenterTest, RemovedFunctionReleasesWhatItCaptured) {
    bool alive = true;
    Listener* captured = loose("captured");
    captured->alive = &alive;
    observeA(captured, "OWN");
    Listener* holder = listener("holder");
    RefPtr<Listener> keep(captured);
    // Gives back the reference from new. After keep.reset() below, the copy captured by the
    // function is the last one holding the listener.
    captured->release();
    center->addObserver(holder, "N", [keep](Ref*) {});
    keep.reset();
    EXPECT_TRUE(alive);
    // Destroying the function frees the captured listener, whose destructor calls
    // removeAllObservers while this removal is still under way.
    center->removeObserver(holder, "N");
    EXPECT_FALSE(alive);
    EXPECT_EQ(center->getObserverCount("OWN"), 0);
}

// Null target, empty name, null selector and empty function are each refused with one log line,
// and nothing is registered.
TEST_F(NotificationCenterTest, MisuseIsLoggedAndRefused) {
    Listener* l = listener("l");
    EXPECT_FALSE(center->addObserver(nullptr, notification_selector(Listener::onA), "N"));
    EXPECT_FALSE(center->addObserver(l, notification_selector(Listener::onA), ""));
    // The cast gives the null pointer the selector type, so the selector overload is the one
    // tested.
    EXPECT_FALSE(center->addObserver(l, static_cast<SEL_Notification>(nullptr), "N"));
    EXPECT_FALSE(center->addObserver(l, "N", NotificationCenter::Handler()));
    EXPECT_EQ(logLines.size(), 4u);
    EXPECT_EQ(center->getObserverCount("N"), 0);
}

TEST_F(NotificationCenterTest, PostListenerSeesEveryPostWithItsObject) {
    String* object = String::create("o");
    std::vector<std::pair<std::string, Ref*>> posts;
    center->setPostListener([&](const std::string& name, Ref* o) { posts.emplace_back(name, o); });
    center->postNotification("UNOBSERVED", object);
    center->postNotification("ALSO");
    // Setting a listener returns the one it replaces. With none set, "AFTER" is not recorded.
    auto previous = center->setPostListener(nullptr);
    EXPECT_TRUE(static_cast<bool>(previous));
    center->postNotification("AFTER");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0], std::make_pair(std::string("UNOBSERVED"), static_cast<Ref*>(object)));
    EXPECT_EQ(posts[1], std::make_pair(std::string("ALSO"), static_cast<Ref*>(nullptr)));
}

}  // namespace
}  // namespace qx
