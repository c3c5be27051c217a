// The Christmas friend picker: the friends request against the local game server (the token, the replies that
// close it, leave it without a list or show the empty state), the reading of the friends (wrong types,
// playing friends first), the two-column list, the privacy of the log and of the picture downloads, and the
// selection by hand and by the two top toggles.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "extensions/ScrollView.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItemToggle.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

using qxtest::LocalGameServer;
using Picker = ChristmasFacebookPicker;

constexpr const char* kToken = "secret-token-42";

// The opener's side of the remove callback.
class Opener : public qx::Node {
public:
    static Opener* create() { return qx::createWith(new (std::nothrow) Opener()); }
    void onRemoved() { ++removals; }
    // Counts up for the whole test and is not reset between pickers, so a loop over several cases
    // compares it with the value read before its own picker opened.
    int removals = 0;
};

// Filled by position in braces throughout the tests. The first three fields are all text, so
// swapping two of them would still compile and quietly exchange ids and names.
struct Friend {
    std::string id;
    std::string first;
    std::string last;
    bool installed;
};

// The values are pasted in unescaped, so a quote or backslash in a name would break the JSON. The
// installed flag is written as a bare true or false, because the reader takes a quoted "true" or a
// 1 as not playing.
std::string friendJson(const Friend& f, const std::string& picture = "") {
    return R"({"id":")" + f.id + R"(","first_name":")" + f.first + R"(","last_name":")" + f.last + R"(","installed":)" +
           (f.installed ? "true" : "false") + R"(,"picture":")" + picture + R"("})";
}

// The comma goes in front of every element but the first, so no trailing comma can arise, and an
// empty vector gives a well-formed empty list.
std::string replyOf(const std::vector<Friend>& friends) {
    std::string body = R"({"facebookfriends":[)";
    for (size_t i = 0; i < friends.size(); ++i) body += (i ? "," : "") + friendJson(friends[i]);
    return body + "]}";
}

class ChristmasFacebookPickerTest : public nettest::NetTest {
protected:
    // The order counts: the base fixture comes first, and the theme is set before its package is
    // installed under that name. If the server does not start, the assertion leaves SetUp early
    // and gtest skips the test body, so no test meets the null opener. Login is on by default, and
    // a test wanting otherwise overrides it afterwards.
    void SetUp() override {
        NetTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage(g_sCurrentTheme);
        ASSERT_TRUE(startServer());
        loggedIn(true);
        opener = Opener::create();
        scene->addChild(opener);
    }
    // Gives back the one reference open() took on each picker, before the base fixture takes its
    // own setup down.
    void TearDown() override {
        for (Picker* picker : kept) picker->release();
        NetTest::TearDown();
    }

    void loggedIn(bool in) {
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [in](const std::vector<qx::JniValue>&) { return qx::JniValue(in); });
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "getAccessToken", "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(kToken); });
    }
    // Runs the engine until the executor holds no task, then one frame more. The assertion returns
    // from this function alone: after a timeout the test is marked failed, but the caller carries
    // on.
    void settle() {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        ASSERT_TRUE(advanceUntil([&] { return executor->getTaskCount() == 0; }));
        advance();
    }
    // A picker over the opener, the server answering its request with that reply; kept alive by the test.
    Picker* open(const LocalGameServer::Reply& reply) {
        // Old requests are forgotten and the reply is put in place before the picker exists, so
        // the request counts in the tests belong to this picker and its request finds its answer
        // whenever it is sent.
        server.clearRequests();
        server.on(Picker::kEndpoint, reply);
        Picker* picker = Picker::create();
        // A fatal assertion cannot be used in a function that returns a value, hence the plain
        // expectation followed by a return of null.
        EXPECT_NE(picker, nullptr);
        if (!picker) return nullptr;
        // A failed request takes the picker off its parent while settle() is still running.
        // Without this reference the tests could not go on to ask the closed picker for its parent
        // or close it a second time.
        picker->retain();
        kept.push_back(picker);
        // Has to come before settle(): a failing reply closes the picker in there, and a callback
        // registered later would miss that removal.
        picker->registerRemoveCallback(opener, callfunc_selector(Opener::onRemoved));
        opener->addChild(picker, 100000000);
        settle();
        return picker;
    }
    Picker* open(const std::string& body) { return open(LocalGameServer::Reply::json(body)); }

    // Toggles are indexed in display order. The result is relative to the cell's own parent, so
    // scrolling the list does not change it.
    static qx::Vec2 cellPosition(Picker* picker, size_t i) {
        auto* toggle = static_cast<qx::Node*>(picker->getFriendToggles()->objectAtIndex(i));
        // toggle -> menu -> cell
        return toggle->getParent()->getParent()->getPosition();
    }
    // Picks the labels out of the cell's children and keeps their order, which is why a comparison
    // with the result also fixes that the first name comes before the last name.
    static std::vector<std::string> cellTexts(Picker* picker, size_t i) {
        auto* toggle = static_cast<qx::Node*>(picker->getFriendToggles()->objectAtIndex(i));
        std::vector<std::string> texts;
        for (qx::Node* child : toggle->getParent()->getParent()->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelTTF*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
    // One number per friend in display order, 1 for a ticked box and 0 for an empty one.
    static std::vector<int> toggleStates(Picker* picker) {
        std::vector<int> states;
        for (qx::Ref* toggle : *picker->getFriendToggles()) {
            states.push_back(static_cast<int>(static_cast<qx::MenuItemToggle*>(toggle)->getSelectedIndex()));
        }
        return states;
    }
    static std::vector<std::string> ids(Picker* picker) {
        std::vector<std::string> out;
        for (qx::Ref* record : *picker->getFriends()) out.push_back(static_cast<FacebookFriendData*>(record)->getId());
        return out;
    }

    qx::Scene* scene = nullptr;
    Opener* opener = nullptr;
    // Holds one reference for every picker opened in the test, the closed ones included, until
    // TearDown.
    std::vector<Picker*> kept;
};

TEST_F(ChristmasFacebookPickerTest, TheFriendsFallInTwoColumnsDownFromTheTopOffsetPlayingFriendsFirst) {
    struct Case {
        std::vector<Friend> reply;
        // A row is 150 high and takes two friends: one or two friends need 150, three or four need
        // 300.
        float contentHeight;
        // The y of the top row, which is the content height less one row. With three friends it is
        // 300 - 150 = 150, so the first two cells lie at y 150 and the third, in the second row,
        // at y 0.
        float topOffset;
        std::vector<qx::Vec2> cells;
        // Playing friends move to the front, and both groups keep the order of the reply: Ann, Bo,
        // Cy, Di with Bo and Di playing becomes 2, 4, 1, 3.
        std::vector<std::string> order;
    };
    const Friend ann{"1", "Ann", "Lee", false};
    const Friend bo{"2", "Bo", "Kay", true};
    const Friend cy{"3", "Cy", "May", false};
    const Friend di{"4", "Di", "Ray", true};
    const Case cases[] = {
        {{ann}, 150.f, 0.f, {{0, 0}}, {"1"}},
        {{ann, bo}, 150.f, 0.f, {{0, 0}, {380, 0}}, {"2", "1"}},
        {{ann, bo, cy}, 300.f, 150.f, {{0, 150}, {380, 150}, {0, 0}}, {"2", "1", "3"}},
        {{ann, bo, cy, di}, 300.f, 150.f, {{0, 150}, {380, 150}, {0, 0}, {380, 0}}, {"2", "4", "1", "3"}},
    };
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.size());
        Picker* picker = open(replyOf(c.reply));
        ASSERT_EQ(server.requestCount(Picker::kEndpoint), 1u);
        EXPECT_EQ(server.requestsTo(Picker::kEndpoint).at(0).field("token"), kToken);
        ASSERT_NE(picker->getListView(), nullptr);
        EXPECT_EQ(picker->getParent(), opener) << "the picker stays open on its list";
        const qx::Size frame = picker->getFrame()->getContentSize();
        EXPECT_FLOAT_EQ(picker->getListView()->getContentSize().height, c.contentHeight);
        EXPECT_FLOAT_EQ(picker->getListTopOffset(), c.topOffset);
        // The list opens scrolled to its top offset, as far as the content lets it.
        EXPECT_FLOAT_EQ(picker->getListView()->getContentOffset().y,
                        std::max(-c.topOffset, picker->getListView()->getMinContainerOffset().y));
        EXPECT_EQ(picker->getListView()->getPosition(),
                  qx::Vec2(0.5f * win.width - 0.4f * frame.width, win.height / 4.8f));
        EXPECT_EQ(ids(picker), c.order);
        ASSERT_EQ(picker->getFriendToggles()->count(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(cellPosition(picker, i), c.cells[i]) << i;
        // Closed before the next case opens, so the opener holds one picker at a time and the four
        // cases add up to the four removals checked at the end.
        picker->close();
    }
    EXPECT_EQ(opener->removals, 4);
}

TEST_F(ChristmasFacebookPickerTest, NamesOverTwentyCharactersAreCutToSeventeenAndDots) {
    // Exactly at the limit, so it must come through whole. The text one character longer becomes
    // its first 17 characters plus three dots, 20 again. Using one as first name and the other as
    // last name shows that the two are measured separately.
    const std::string twenty = "Abcdefghijklmnopqrst";
    const std::string twentyOne = "Abcdefghijklmnopqrstu";
    Picker* picker = open(replyOf({{"1", twenty, twentyOne, false}}));
    ASSERT_EQ(picker->getFriendToggles()->count(), 1u);
    EXPECT_EQ(cellTexts(picker, 0), (std::vector<std::string>{twenty, "Abcdefghijklmnopq..."}));
}

// A failed request closes the picker (the opener told once); a body it cannot read leaves it open without a
// list; an empty list shows the empty state, whose ok button closes it.
TEST_F(ChristmasFacebookPickerTest, TheReplyDecidesBetweenClosingStayingOpenAndTheEmptyState) {
    enum class Outcome { Closed, OpenWithoutList, Empty };
    struct Case {
        const char* name;
        LocalGameServer::Reply reply;
        Outcome outcome;
        // Text the log must gain in this case, or null where the case makes no demand on the log.
        const char* log;
    };
    // The status 500 case carries a perfectly readable friend on purpose: the picker must close
    // because of the status, without looking at the body. In the last case the list has two
    // elements but no usable friend, which has to count as empty.
    const Case cases[] = {
        {"status 500", LocalGameServer::Reply::json(replyOf({{"1", "A", "B", true}}), 500), Outcome::Closed, nullptr},
        {"a failed transfer", LocalGameServer::Reply::dropped(), Outcome::Closed, nullptr},
        {"no JSON", LocalGameServer::Reply::json("<html>"), Outcome::OpenWithoutList, "Parse Error"},
        {"a JSON list", LocalGameServer::Reply::json("[1,2]"), Outcome::OpenWithoutList, "Parse Error"},
        {"no friends member", LocalGameServer::Reply::json(R"({"friends":[]})"), Outcome::OpenWithoutList,
         "no list \"facebookfriends\""},
        {"friends of the wrong type", LocalGameServer::Reply::json(R"({"facebookfriends":{"id":"1"}})"),
         Outcome::OpenWithoutList, "no list \"facebookfriends\""},
        {"no friend", LocalGameServer::Reply::json(R"({"facebookfriends":[]})"), Outcome::Empty, nullptr},
        {"only elements that are no friend", LocalGameServer::Reply::json(R"({"facebookfriends":[3,null]})"),
         Outcome::Empty, "friend 0 is no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int removals = opener->removals;
        // The log keeps the lines of earlier cases, and some cases expect the same text, so the
        // check is for a rise over this count and not for mere presence.
        const size_t logs = c.log ? logCount(c.log) : 0;
        Picker* picker = open(c.reply);
        EXPECT_EQ(server.requestCount(Picker::kEndpoint), 1u);
        if (c.log) {
            EXPECT_GT(logCount(c.log), logs);
        }
        EXPECT_EQ(picker->getListView(), nullptr);
        switch (c.outcome) {
            case Outcome::Closed:
                EXPECT_EQ(picker->getParent(), nullptr);
                EXPECT_EQ(opener->removals, removals + 1);
                break;
            case Outcome::OpenWithoutList:
                EXPECT_EQ(picker->getParent(), opener);
                EXPECT_EQ(opener->removals, removals);
                EXPECT_TRUE(picker->getFrame()->isVisible());
                EXPECT_TRUE(picker->getTopMenu()->isVisible());
                // Without a list the player still needs a way out, so the close button has to work
                // and tell the opener like any other close.
                picker->getCloseButton()->activate();
                EXPECT_EQ(picker->getParent(), nullptr);
                EXPECT_EQ(opener->removals, removals + 1);
                break;
            case Outcome::Empty: {
                ASSERT_NE(picker->getEmptyWindow(), nullptr);
                EXPECT_FALSE(picker->getFrame()->isVisible());
                // In the empty state the top menu is moved from its usual place into the empty
                // window, where it carries the ok button as its first child. Code that looks for
                // the menu elsewhere has to allow for this.
                ASSERT_EQ(picker->getTopMenu()->getParent(), picker->getEmptyWindow());
                auto* ok = static_cast<qx::MenuItem*>(picker->getTopMenu()->getChildren().at(0));
                const qx::Size window = picker->getEmptyWindow()->getContentSize();
                EXPECT_EQ(ok->getPosition(), qx::Vec2(0.5f * window.width, 0.3f * window.height));
                EXPECT_EQ(opener->removals, removals);
                ok->activate();
                EXPECT_EQ(picker->getParent(), nullptr);
                EXPECT_EQ(opener->removals, removals + 1);
                break;
            }
        }
        // By now every case has closed its picker, so this is a second close on one without a
        // parent. It must do no harm and leave the opener's count alone.
        picker->close();
        EXPECT_EQ(opener->removals, removals + 1) << "the callback is cleared after its one call";
    }
}

TEST_F(ChristmasFacebookPickerTest, NotLoggedInSendsNothingAndCloses) {
    loggedIn(false);
    // A good reply stands ready although none should be asked for, so a request sent by mistake
    // would be answered and counted.
    Picker* picker = open(replyOf({{"1", "A", "B", true}}));
    EXPECT_EQ(server.requestCount(Picker::kEndpoint), 0u);
    EXPECT_EQ(picker->getListView(), nullptr);
}

TEST_F(ChristmasFacebookPickerTest, AFriendsMembersOfTheWrongTypeReadEmptyAndOnlyTrueMeansPlaying) {
    struct Case {
        const char* element;
        // False when the element is dropped altogether; the fields for id, name and installed are
        // then not looked at.
        bool kept;
        std::string id;
        std::string first;
        bool installed;
        const char* log;
    };
    // A member that is absent reads as empty or false, and one of the wrong type does so too but
    // is logged. Neither costs the friend its place: the id 7 given as a number leaves a record
    // with an empty id and the name Al. An element that is no object is the one thing left out.
    const Case cases[] = {
        {R"({"id":"7","first_name":"Al","installed":true})", true, "7", "Al", true, nullptr},
        {R"({"id":"7","installed":false})", true, "7", "", false, nullptr},
        {R"({"id":"7"})", true, "7", "", false, nullptr},
        {R"({"id":"7","installed":1})", true, "7", "", false, "\"installed\" is no boolean"},
        {R"({"id":"7","installed":"true"})", true, "7", "", false, "\"installed\" is no boolean"},
        {R"({"id":7,"first_name":"Al"})", true, "", "Al", false, "\"id\" is no text"},
        {R"({"id":"7","first_name":["Al"]})", true, "7", "", false, "\"first_name\" is no text"},
        {R"({"id":"7","first_name":null})", true, "7", "", false, "\"first_name\" is no text"},
        {R"("7")", false, "", "", false, "friend 0 is no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const size_t logs = c.log ? logCount(c.log) : 0;
        qx::Array* friends = qx::Array::create();
        // The reader is static, so the body can be handed over directly, without a server or a
        // picker. It returns true even when the list's one element is dropped, because the list
        // itself was readable.
        ASSERT_TRUE(Picker::readFriends(std::string(R"({"facebookfriends":[)") + c.element + "]}", friends));
        if (c.log) {
            EXPECT_GT(logCount(c.log), logs);
        }
        ASSERT_EQ(friends->count(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        auto* record = static_cast<FacebookFriendData*>(friends->objectAtIndex(0));
        EXPECT_EQ(record->getId(), c.id);
        EXPECT_EQ(record->getFirstName(), c.first);
        EXPECT_EQ(record->getInstalled(), c.installed);
    }
    // A list cut short still gives the friends it holds, playing friends first.
    qx::Array* friends = qx::Array::create();
    // The elements lack names, and two lack the installed member, which reads as not playing. So b
    // moves to the front while a and c keep their order.
    ASSERT_TRUE(
        Picker::readFriends(R"({"facebookfriends":[{"id":"a"},{"id":"b","installed":true},{"id":"c"}]})", friends));
    std::vector<std::string> order;
    for (qx::Ref* record : *friends) order.push_back(static_cast<FacebookFriendData*>(record)->getId());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

// The reply holds friends' names and ids, the request the player's token: none reaches the log. Pictures are
// fetched from secure addresses only.
TEST_F(ChristmasFacebookPickerTest, NoNameIdOrTokenIsLoggedAndPlainAddressesAreNotFetched) {
    const std::string plain = server.baseUrl() + "pictures/plain_n.jpg";
    // The server would answer this address if asked, so a count of zero at the end means that
    // nobody asked.
    server.on("pictures/plain_n.jpg", LocalGameServer::Reply::json(pngBytes()));
    server.on("pictures/control_n.jpg", LocalGameServer::Reply::json(pngBytes()));
    Picker* picker =
        open(R"({"facebookfriends":[)" + friendJson({"99887766", "Zelda", "Quarrington", true}, plain) + "]}");
    ASSERT_EQ(picker->getFriendToggles()->count(), 1u);
    for (const std::string& line : logLines()) {
        for (const char* secret : {"99887766", "Zelda", "Quarrington", kToken}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    // Shows that the log was recording while the reply was handled; with an empty log the search
    // for names and token would pass without proving anything.
    EXPECT_TRUE(logged("ChristmasFacebookPicker::responsePollFriendData - status 200"));
    // The same plain address handed straight to the downloader is fetched: the picker is what held it back.
    qx::Dictionary* links = qx::Dictionary::create();
    // A second file name keeps this download apart from the picker's in the request counts. Its
    // one request proves that downloader and server do work with such an address.
    links->setObject(qx::String::create(server.baseUrl() + "pictures/control_n.jpg"), "friendImage0");
    TaskManager::getTaskManager()->loadSpriteFromUrl("control", links, qx::Dictionary::create());
    settle();
    EXPECT_EQ(server.requestCount("pictures/control_n.jpg"), 1u);
    EXPECT_EQ(server.requestCount("pictures/plain_n.jpg"), 0u);
}

TEST_F(ChristmasFacebookPickerTest, TickingByHandAndTheTopTogglesKeepEveryIdOnceInItsList) {
    // Display order: the playing friends p1, p2, then n1, n2.
    Picker* picker = open(
        replyOf({{"n1", "A", "A", false}, {"p1", "B", "B", true}, {"n2", "C", "C", false}, {"p2", "D", "D", true}}));
    ASSERT_EQ(ids(picker), (std::vector<std::string>{"p1", "p2", "n1", "n2"}));
    auto byHand = [picker](size_t i) {
        static_cast<qx::MenuItemToggle*>(picker->getFriendToggles()->objectAtIndex(i))->activate();
    };
    // The index is ignored; the parameter is there so that all three actions fit the one function
    // type in the table.
    auto all = [picker](size_t) { picker->getSelectAllToggle()->activate(); };
    auto playing = [picker](size_t) { picker->getSelectPlayersToggle()->activate(); };
    // The expected state after the action. The steps run on one picker and each starts from what
    // the one before left behind, so a step cannot be moved or dropped without working out those
    // after it again.
    struct Step {
        const char* name;
        std::function<void(size_t)> act;
        size_t index;
        std::vector<std::string> players;
        std::vector<std::string> others;
        bool allOn;
        bool playingOn;
        std::vector<int> ticks;
    };
    // Points to keep: the top toggles exclude each other, and a tick by hand turns both off but
    // leaves the other boxes as they are. After n1 and p2 by hand, select all gives p1, p2 and n1,
    // n2, with no id twice and in display order. Select playing then empties the list of the
    // others. Switching a top toggle off clears both lists.
    const Step steps[] = {
        {"tick n1", byHand, 2, {}, {"n1"}, false, false, {0, 0, 1, 0}},
        {"tick p2", byHand, 1, {"p2"}, {"n1"}, false, false, {0, 1, 1, 0}},
        {"select all after two by hand", all, 0, {"p1", "p2"}, {"n1", "n2"}, true, false, {1, 1, 1, 1}},
        {"select playing while all is on", playing, 0, {"p1", "p2"}, {}, false, true, {1, 1, 0, 0}},
        {"untick p1 by hand", byHand, 0, {"p2"}, {}, false, false, {0, 1, 0, 0}},
        {"tick n2 by hand", byHand, 3, {"p2"}, {"n2"}, false, false, {0, 1, 0, 1}},
        {"select all", all, 0, {"p1", "p2"}, {"n1", "n2"}, true, false, {1, 1, 1, 1}},
        {"tick n1 by hand while all is on", byHand, 2, {"p1", "p2"}, {"n2"}, false, false, {1, 1, 0, 1}},
        {"select all again", all, 0, {"p1", "p2"}, {"n1", "n2"}, true, false, {1, 1, 1, 1}},
        {"select all off", all, 0, {}, {}, false, false, {0, 0, 0, 0}},
        {"select playing", playing, 0, {"p1", "p2"}, {}, false, true, {1, 1, 0, 0}},
        {"tick n1 while playing is on", byHand, 2, {"p1", "p2"}, {"n1"}, false, false, {1, 1, 1, 0}},
        {"select playing again", playing, 0, {"p1", "p2"}, {}, false, true, {1, 1, 0, 0}},
        {"select playing off", playing, 0, {}, {}, false, false, {0, 0, 0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(s.index);
        EXPECT_EQ(picker->getFriendsSendList(), s.players);
        EXPECT_EQ(picker->getNonPlayersSendList(), s.others);
        EXPECT_EQ(picker->isSelectAllOn(), s.allOn);
        EXPECT_EQ(picker->isSelectPlayersOn(), s.playingOn);
        // A tick by hand or the other top toggle can switch this one off without it being pressed,
        // so its picture is checked besides the flag.
        EXPECT_EQ(picker->getSelectAllToggle()->getSelectedIndex(), s.allOn ? 1u : 0u);
        EXPECT_EQ(picker->getSelectPlayersToggle()->getSelectedIndex(), s.playingOn ? 1u : 0u);
        EXPECT_EQ(toggleStates(picker), s.ticks);
    }
    EXPECT_EQ(picker->getFriendsSendListCount(), 0u);
}

// A tick box scrolled under a top toggle gets the touch meant for that toggle: the toggle acts instead.
TEST_F(ChristmasFacebookPickerTest, ATickBoxScrolledUnderATopToggleRunsThatToggle) {
    struct Case {
        const char* name;
        bool underSelectAll;
    };
    for (const Case& c : {Case{"under select-all", true}, Case{"under select-playing", false}}) {
        SCOPED_TRACE(c.name);
        Picker* picker = open(replyOf({{"n1", "A", "A", false}, {"p1", "B", "B", true}}));
        // Display order puts the playing p1 first, so index 1 is the box of n1. Choosing the
        // friend who does not play tells the outcomes apart: had the box acted for itself, n1
        // alone would be on a list.
        auto* box = static_cast<qx::MenuItemToggle*>(picker->getFriendToggles()->objectAtIndex(1));
        qx::MenuItemToggle* top = c.underSelectAll ? picker->getSelectAllToggle() : picker->getSelectPlayersToggle();
        // Before scrolling, the box lies under neither toggle, so the answers further down come
        // from the scroll.
        EXPECT_FALSE(picker->isButtonBehindSelectAll(box));
        EXPECT_FALSE(picker->isButtonBehindSelectAllVellora(box));
        // Scroll the list so that the tick box lies on the top toggle.
        qx::Node* container = picker->getListView()->getContainer();
        // The two points have different parents, so they are compared in world space. Moving the
        // container by their difference puts the box exactly on the toggle, provided the
        // container's parent is neither scaled nor turned.
        const qx::Vec2 boxWorld = box->getParent()->convertToWorldSpace(box->getPosition());
        const qx::Vec2 topWorld = top->getParent()->convertToWorldSpace(top->getPosition());
        container->setPosition(container->getPosition() + (topWorld - boxWorld));
        EXPECT_EQ(picker->isButtonBehindSelectAll(box), c.underSelectAll);
        EXPECT_EQ(picker->isButtonBehindSelectAllVellora(box), !c.underSelectAll);
        box->activate();
        EXPECT_EQ(picker->isSelectAllOn(), c.underSelectAll);
        EXPECT_EQ(picker->isSelectPlayersOn(), !c.underSelectAll);
        EXPECT_EQ(picker->getFriendsSendList(), (std::vector<std::string>{"p1"}));
        EXPECT_EQ(picker->getNonPlayersSendList(),
                  c.underSelectAll ? std::vector<std::string>{"n1"} : std::vector<std::string>{});
        picker->close();
    }
}

// Uses the plain game fixture, as these helpers need neither the server nor a login.
class ChristmasFacebookPickerTools : public qxtest::GameTest {};

TEST_F(ChristmasFacebookPickerTools, FindingAndListingTexts) {
    // The repeated "a" shows that the search gives the first match, index 0 and not 2, and that
    // the conversion to an array keeps duplicates, leaving three entries.
    const std::vector<std::string> list{"a", "B", "a"};
    EXPECT_EQ(Picker::findStringInVector("a", list), 0);
    EXPECT_EQ(Picker::findStringInVector("B", list), 1);
    EXPECT_EQ(Picker::findStringInVector("b", list), -1) << "case counts";
    EXPECT_EQ(Picker::findStringInVector("", list), -1);
    qx::Array* texts = strVecToArray(list);
    ASSERT_EQ(texts->count(), 3u);
    EXPECT_EQ(static_cast<qx::String*>(texts->objectAtIndex(1))->getString(), "B");
}

}  // namespace
