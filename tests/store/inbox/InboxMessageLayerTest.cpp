// One row of the inbox: the mark-up reader and the text node it makes, the countdown, the machine download
// bar on the action button and the two buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxMessageLayer.h"
#include "store/inbox/InboxWindowFixture.h"

namespace {

using inboxtest::Fields;
using TextRun = InboxMessageLayer::TextRun;
using Lines = InboxMessageLayer::TextLines;

// Exercises a message row at several depths: the static mark-up reader by its return value, the
// text node by its geometry, and whole rows by their labels, bar and buttons as time, downloads
// and taps change them. Rows that need a running countdown or real taps go onto the scene through
// showRow; the others are just held by a RefPtr. Download progress is fed through the shared
// download manager, which outlives a test, so the tags used are noted and reset in TearDown. Most
// expectations therefore depend on the order of steps within a test.
constexpr const char* kWhite = "#FFFFFF";

class InboxMessageLayerTest : public inboxtest::InboxWindowFixture {
protected:
    void TearDown() override {
        // The download manager lives for the process: the next case finds nothing downloading.
        for (const std::string& tag : started) downloads()->setProgressBarToZero(tag);
        InboxWindowFixture::TearDown();
    }
    // A row of the record on the running scene, so that its countdown runs.
    InboxMessageLayer* showRow(InboxMessageData* message) {
        // A row that could not be made is handed back as null and never added, so callers assert
        // on the result before using it.
        InboxMessageLayer* row = InboxMessageLayer::createWithMassageData(message);
        if (row) scene()->addChild(row);
        return row;
    }
    qx::Scene* scene() {
        // Started on first use and then reused, so the rows of one test share a single running
        // scene.
        if (!running) running = runScene();
        return running;
    }
    static ThemeDownloadManager* downloads() {
        return ContentManager::sharedContentManager()->getThemeDownloadManager();
    }
    // A package's download at that percentage, its notification delivered.
    void downloading(const std::string& tag, int percent) {
        // Noted before the update, so that TearDown resets the tag even if the test stops early
        // afterwards. Progress sent straight to downloads() is not noted here.
        started.push_back(tag);
        downloads()->updateProgressBar(tag, percent);
        advance();
    }
    static void onDevice(const std::string& tag) {
        // A failing ASSERT leaves only this helper, not the test that called it; the test would go
        // on without the folder.
        ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByStage(tag)));
    }
    static std::string caption(InboxMessageLayer* row) {
        return row->getCtaLabel() ? row->getCtaLabel()->getString() : "(no caption)";
    }
    InboxMessageData* sneakPeek(const std::string& theme) {
        InboxMessageData* message = record({{"promoid", "peek-" + theme},
                                            {"promo_type", "SNEAK_PEEK"},
                                            {"themeTag", theme},
                                            {"textOnButton", "TRY IT"},
                                            {"duration", "3600"}});
        // Set on the record itself, not through its fields, and before a row is made from it, so
        // the row finds it at creation.
        message->isWithThemeDownloadProgressBar = true;
        return message;
    }

    qx::Scene* running = nullptr;
    std::vector<std::string> started;
};

// A text for the reader's tests.
std::string texts(const Lines& lines) {
    // Flattens the lines so that a mismatch prints as two readable strings. "Hello <b>World</b>"
    // becomes "0:[Hello |#FFFFFF][World|#FFFFFF|b] 1: 2: ". An empty line still prints its number,
    // so text that lands on the wrong line shows up.
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += std::to_string(i) + ":";
        for (const TextRun& run : lines[i]) out += "[" + run.text + "|" + run.color + (run.bold ? "|b" : "") + "]";
        out += " ";
    }
    return out;
}

TEST_F(InboxMessageLayerTest, TheMarkupReaderReadsItsTagsAndShowsEveryOtherText) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // The trailing space belongs to the run: text before a tag is expected untrimmed, or the words
    // would stick together on screen.
    const TextRun hello{"Hello ", kWhite, false};
    // Each expectation spells out three lines, with {} for those that get no text, because the
    // reader's result has three even for an empty string.
    const std::vector<Case> cases = {
        {"Hello <b>World</b>", {{hello, {"World", kWhite, true}}, {}, {}}},
        {"<#FFD700>1,000,000</color> coins<@>Collect now!",
         {{{"1,000,000", "#FFD700", false}, {" coins", kWhite, false}}, {{"Collect now!", kWhite, false}}, {}}},
        {"", {{}, {}, {}}},
        // What no tag begins is text, also an end tag of another word and a "<" at the very end.
        {"Win <x> big", {{{"Win <x> big", kWhite, false}}, {}, {}}},
        {"a</x>b 3 <", {{{"a</x>b 3 <", kWhite, false}}, {}, {}}},
        // A tag cut off by the end: what came before it shows, the reading stops.
        {"Hello <#FFD7", {{hello}, {}, {}}},
        {"Hello <b", {{hello}, {}, {}}},
        {"<b>Hello </colo", {{{"Hello ", kWhite, true}}, {}, {}}},
        {"Hello </", {{hello}, {}, {}}},
        // Not a colour: the colour stays and the text still shows.
        {"<#FF0000>red</color> <#12345G>plain</color>",
         {{{"red", "#FF0000", false}, {" ", kWhite, false}, {"plain", kWhite, false}}, {}, {}}},
        // Three lines: a fourth joins the third.
        {"a<@>b<@>c<@>d",
         {{{"a", kWhite, false}}, {{"b", kWhite, false}}, {{"c", kWhite, false}, {"d", kWhite, false}}}},
        // The weight at each emission: the run before a bold start in the old weight, the bold run ended bold.
        {"x<b>y</b>z", {{{"x", kWhite, false}, {"y", kWhite, true}, {"z", kWhite, false}}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts(InboxMessageLayer::parseMessageStringFromServer(c.text)), texts(c.lines));
    }

    // A text far longer than the reader's steps ends where the steps end, its last run still shown.
    const std::string longText(1500, 'a');
    // Without a tag the letters form a single run. Of the 1500, 999 come out and 501 are dropped,
    // so a change to the reader's step limit has to change this number too.
    const Lines cut = InboxMessageLayer::parseMessageStringFromServer(longText);
    ASSERT_EQ(cut[0].size(), 1u);
    EXPECT_EQ(cut[0][0].text.size(), 999u);
}

TEST_F(InboxMessageLayerTest, OneTwoOrThreeLinesStayCentredOnTheSameHeight) {
    qx::RefPtr<InboxMessageLayer> row(InboxMessageLayer::createWithMassageData(record({{"promoid", "t"}})));
    ASSERT_NE(row.get(), nullptr);
    float centre = 0.f;
    for (const char* text : {"one", "one<@>two", "one<@>two<@>three"}) {
        SCOPED_TRACE(text);
        qx::Node* node = row->getTextNodeFromInboxText(text);
        ASSERT_FALSE(node->getChildren().empty()) << "the package's fonts make the labels";
        // Start values beyond any real position, so the first label sets both. The span runs from
        // the lowest label position to the highest position plus height: labels at 0 and 30, each
        // 20 high, give 0 to 50 and a middle of 25.
        float low = 1e9f, high = -1e9f;
        for (qx::Node* label : node->getChildren()) {
            low = std::min(low, label->getPositionY());
            high = std::max(high, label->getPositionY() + label->getContentSize().height);
        }
        const float middle = (low + high) / 2.f;
        // The single line supplies the reference height for the other two texts, so it has to stay
        // first in the list.
        if (std::string(text) == "one") centre = middle;
        EXPECT_NEAR(middle, centre, 1.f);
    }
}

TEST_F(InboxMessageLayerTest, TheCountdownShowsHoursOrDaysAndAnnouncesANoughtOnce) {
    struct Case {
        const char* duration;
        const char* shown;
        const char* afterOneSecond;
        bool over;  // "INBOX_MESSAGE_TIME_OVER_EVENT" posted (once)
    };
    // 360000 s are 100 hours and show as 4 whole days, while 345599 s, one second short of 96
    // hours, still show as hours. The fraction of 18189.7 is dropped: 5 h, 3 min and 9 s. 1e300
    // ends as 11574074 days, the whole days in 1,000,000,000,000 s.
    const Case cases[] = {
        {"360000", "4 days", "4 days", false},
        {"345599", "95:59:59", "95:59:58", false},
        {"18189.7", "5:03:09", "5:03:08", false},
        {"3661", "1:01:01", "1:01:00", false},
        {"0", "00:00:00", "00:00:00", true},
        // Already run out, or beyond any real message: no negative count, no overflow.
        {"-5", "00:00:00", "00:00:00", true},
        {"1e300", "11574074 days", "11574074 days", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // The count runs on across the cases, so each compares against its own starting value.
        const size_t before = postCount("INBOX_MESSAGE_TIME_OVER_EVENT");
        InboxMessageLayer* row = showRow(
            record({{"promoid", std::string("c") + c.duration}, {"show_timer", "1"}, {"duration", c.duration}}));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->getTimerLabel(), nullptr);
        EXPECT_EQ(row->getTimerLabel()->getString(), c.shown);
        advanceSeconds(1.0);
        EXPECT_EQ(row->getTimerLabel()->getString(), c.afterOneSecond);
        // Four seconds have now passed in total; an event posted on each tick instead of once
        // would be counted several times here.
        advanceSeconds(3.0);
        EXPECT_EQ(postCount("INBOX_MESSAGE_TIME_OVER_EVENT") - before, c.over ? 1u : 0u);
        // A row left on the running scene would go on counting down during the next case and could
        // add its own event to that count.
        row->removeFromParent();
    }
    // The duration alone makes no countdown; with show_timer at "0" the label is absent, not
    // merely hidden.
    InboxMessageLayer* untimed = showRow(record({{"promoid", "plain"}, {"show_timer", "0"}, {"duration", "60"}}));
    ASSERT_NE(untimed, nullptr);
    EXPECT_EQ(untimed->getTimerLabel(), nullptr);
}

TEST_F(InboxMessageLayerTest, TheDownloadBarGoesFromDownloadingToItsPercentageToPlay) {
    // The download is under way before the row exists, so the row has to pick up the 30 from the
    // manager when it is made. The caption turns into a number only with the next notification.
    downloading("arcade", 30);
    qx::RefPtr<InboxMessageLayer> row(InboxMessageLayer::createWithMassageData(sneakPeek("arcade")));
    ASSERT_NE(row.get(), nullptr);
    ASSERT_NE(row->getProgressTimer(), nullptr) << "a machine being downloaded shows its bar at once";
    EXPECT_FLOAT_EQ(row->getProgressTimer()->getPercentage(), 30.f);
    EXPECT_EQ(caption(row.get()), "DOWNLOADING");
    EXPECT_FALSE(row->getCtaButton()->isEnabled());
    EXPECT_TRUE(row->isDownloading());

    downloading("arcade", 42);
    EXPECT_EQ(caption(row.get()), " 42% ");
    EXPECT_FLOAT_EQ(row->getProgressTimer()->getPercentage(), 42.f);

    // The folder is made before 100 is announced, so that the row finds the machine on the device
    // when the notification reaches it.
    onDevice("arcade");
    downloads()->updateProgressBar("arcade", 100);
    advance();
    EXPECT_EQ(caption(row.get()), "PLAY");
    EXPECT_TRUE(row->getCtaButton()->isEnabled());

    // A machine already on the device says so from the start; one not being downloaded keeps its caption.
    qx::RefPtr<InboxMessageLayer> ready(InboxMessageLayer::createWithMassageData(sneakPeek("arcade")));
    EXPECT_EQ(caption(ready.get()), "PLAY");
    EXPECT_EQ(ready->getProgressTimer(), nullptr);
    // No progress was ever reported for this machine, so the caption is the record's own
    // textOnButton.
    qx::RefPtr<InboxMessageLayer> idle(InboxMessageLayer::createWithMassageData(sneakPeek("electric")));
    EXPECT_EQ(caption(idle.get()), "TRY IT");
    EXPECT_TRUE(idle->getCtaButton()->isEnabled());
}

TEST_F(InboxMessageLayerTest, ALoungeMachinesBarFillsHalfWithTheLoungeAndHalfWithTheMachine) {
    const std::string lounge = "tiger_blizzard_2";
    // The half-and-half figures below hold only for a lounge machine; this stops the test early if
    // the theme no longer counts as one.
    ASSERT_TRUE(AppSettings::isVipLoungeTheme(lounge));
    downloading("vip_lounge", 1);
    qx::RefPtr<InboxMessageLayer> row(InboxMessageLayer::createWithMassageData(sneakPeek(lounge)));
    ASSERT_NE(row.get(), nullptr);
    row->onMessagePressed();  // the press puts the bar on the button
    ASSERT_NE(row->getProgressTimer(), nullptr);

    struct Step {
        const char* what;
        const char* package;
        int percent;
        float shown;
    };
    // While the lounge is missing, its percentage counts half: 40 gives 20. Once it is on the
    // device, the bar starts at 50 and adds half of the machine's: 50 + 40 / 2 = 70. The two steps
    // without a change expect the value of the step before, so the order is fixed.
    const Step steps[] = {
        {"the lounge at 40%", "vip_lounge", 40, 20.f},
        {"another machine: no change", "arcade", 80, 20.f},
        {"the machine at 40% after the lounge", nullptr, 40, 70.f},
        {"the lounge again once on the device: no change", "vip_lounge", 60, 70.f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A null package stands for the lounge machine itself and marks the moment the lounge is
        // complete. Its folder stays for the steps that follow.
        if (!step.package) onDevice("vip_lounge");
        downloading(step.package ? step.package : lounge, step.percent);
        EXPECT_FLOAT_EQ(row->getProgressTimer()->getPercentage(), step.shown);
    }
    // By the halves, 90 would show as 95; the machine's own folder takes precedence over the
    // reported percentage.
    onDevice(lounge);
    downloading(lounge, 90);
    EXPECT_FLOAT_EQ(row->getProgressTimer()->getPercentage(), 100.f) << "a machine on the device is full";
}

// Receives the row's click callback.
class ClickProbe : public qx::Ref {
public:
    // Only a call that brings a dictionary counts as a click. If the position is missing, the old
    // value of from stays and the comparison in the test fails.
    void onClick(qx::Ref* object) {
        auto* parameters = dynamic_cast<qx::Dictionary*>(object);
        if (!parameters) return;
        promoid = InboxMessageData::textOf(parameters, "promoid");
        if (auto* point =
                dynamic_cast<ObjectWrapper*>(parameters->objectForKey("INBOX_MESSAGE_KEY_SHOOT_FROM_POSITION")))
            from = point->getPoint();
        ++clicks;
    }
    std::string promoid;
    qx::Vec2 from;
    int clicks = 0;
};

TEST_F(InboxMessageLayerTest, ThePressesSendTheMessageAndWhereItsButtonIs) {
    InboxMessageData* message = record({{"promoid", "p-1"}, {"promo_type", "GIFT"}, {"textOnButton", "COLLECT"}});
    qx::RefPtr<ClickProbe> probe(new ClickProbe());
    // Gives up the reference from new, leaving the RefPtr as the owner; without it the probe would
    // outlive the test.
    probe->release();
    message->clickTarget = probe.get();
    message->clickSelector = callfuncO_selector(ClickProbe::onClick);
    InboxMessageLayer* row = showRow(message);
    ASSERT_NE(row, nullptr);
    // Away from the origin, a position sent in the row's own coordinates would differ from the
    // world position expected below.
    row->setPosition(qx::Vec2(600.f, 300.f));
    row->setCouponSprite(message->couponSprite);
    advance();
    EXPECT_EQ(caption(row), "COLLECT");

    tapNode(row->getCtaButton());
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(probe->promoid, "p-1");
    const qx::MenuItem* button = row->getCtaButton();
    // A node's position is given in its parent's space, so the parent converts it, not the button.
    const qx::Vec2 expected = button->getParent()->convertToWorldSpace(button->getPosition());
    EXPECT_NEAR(probe->from.x, expected.x, 0.01f);
    EXPECT_NEAR(probe->from.y, expected.y, 0.01f);
    EXPECT_TRUE(row->getLoadingCircle()->isVisible());
    EXPECT_FLOAT_EQ(row->getLoadingCircle()->getScale(), 0.2f);
    row->removeLoadingBar();
    EXPECT_FALSE(row->getLoadingCircle()->isVisible());

    std::vector<qx::Ref*> closed;
    // The probe serves only as the key under which the observer is removed again. The lambda
    // refers to the local vector, so it must be gone before the test returns.
    qx::NotificationCenter::getInstance()->addObserver(probe.get(), "INBOX_MESSAGE_CLOSED_EVENT",
                                                       [&](qx::Ref* object) { closed.push_back(object); });
    tapNode(row->getCloseButton());
    qx::NotificationCenter::getInstance()->removeAllObservers(probe.get());
    ASSERT_EQ(closed.size(), 1u);
    // The event carries the very record the row was made from, compared by pointer, not a copy
    // with equal fields.
    EXPECT_EQ(closed[0], message);

    row->setMessageButtonEnable(false);
    tapNode(row->getCtaButton());
    EXPECT_EQ(probe->clicks, 1) << "a disabled button sends nothing";
}

TEST_F(InboxMessageLayerTest, TheMessagesPictureFitsThePlaceholdersBox) {
    qx::RefPtr<InboxMessageLayer> row(InboxMessageLayer::createWithMassageData(record({{"promoid", "pic"}})));
    ASSERT_NE(row.get(), nullptr);
    // The box is measured from the package's own placeholder image, so new artwork of another size
    // needs no new numbers here.
    qx::Sprite* placeholder = qx::Sprite::create(Tools::imageNameByFeatureTag("inbox-message-coupon", "inbox"));
    ASSERT_NE(placeholder, nullptr);
    const qx::Size box = placeholder->getContentSize();
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{200, 200}, Case{600, 60}, Case{40, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path =
            writablePath() + "picture-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        qx::FileUtils::getInstance()->writeStringToFile(pngBytes(c.width, c.height), path);
        row->setCouponSprite(path);
        const qx::Sprite* coupon = row->getCouponImage();
        const float width = coupon->getContentSize().width * coupon->getScale();
        const float height = coupon->getContentSize().height * coupon->getScale();
        // The content size ignores the scale, so it tells whether the new picture was loaded or
        // the previous one is still there.
        EXPECT_FLOAT_EQ(coupon->getContentSize().width, static_cast<float>(c.width)) << "the picture is shown";
        EXPECT_LE(width, box.width + 0.01f);
        EXPECT_LE(height, box.height + 0.01f);
        const bool small = c.width <= box.width && c.height <= box.height;
        if (small) {
            EXPECT_FLOAT_EQ(coupon->getScale(), 1.f) << "a small picture keeps its size";
        } else {
            // One scale serves both sides, so usually just one of them reaches the box: in a box
            // of 100x100, a 600x60 picture would shrink to 100x10. The half unit allows for
            // rounding.
            EXPECT_TRUE(width > box.width - 0.5f || height > box.height - 0.5f) << "a large one fills the box";
        }
    }
    row->setCouponSprite(writablePath() + "no-such-picture.png");  // logged, the picture stays
    EXPECT_TRUE(logged("InboxMessageLayer::setCouponSprite - no picture at"));
}

}  // namespace
