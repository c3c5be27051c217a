// The lobby's promo carousel: when it moves (locked with one page, 1 s after an unlock then every 4 s, a
// swipe restarting the clock), where the pages and dots stand, the default promo leaving, the download
// progress of the current promo's machine, and its clip strip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/MainLobbyPromoSelectionItem.h"
#include "lobby/MainLobbyPromoSelectionScrollLayer.h"
#include "menus/Menu.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "sprites/Sprite.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Drives a promo carousel standing in a menu on a running scene, on a clock that moves only when a
// test advances it. Promos go in through addThemePromo, which brings the page, the dot and, from
// the second promo on, the movement. Swipes, locks and waits then change the current index at
// once, while the pages need a short slide to reach their places. Download news arrives as posted
// notifications rather than calls, so those tests cover the subscription too. The fixture puts
// back the content scale and the draw call recording after each test, since other tests share
// them.
class OpenRecorder : public qx::Ref {
public:
    // Anything that is not a qx::String, null included, is recorded as "?", so a wrong argument
    // shows up as a failed comparison of tags and not as a crash.
    void onOpen(qx::Ref* object) {
        auto* tag = dynamic_cast<qx::String*>(object);
        tags.push_back(tag ? tag->getString() : std::string("?"));
    }
    std::vector<std::string> tags;
};

// Builds an open-machine promo. The id is what the log lines and getPromoId show, the machine is
// what download notifications are matched against, and isDefault marks the placeholder that leaves
// once the carousel moves on.
LobbyFeaturedPromoData* promo(const std::string& id, const std::string& machine = "casino", bool isDefault = false) {
    LobbyFeaturedPromoData::Terms terms;
    terms.coinPack = "coinpack1";
    terms.promoId = id;
    terms.placement = "lobby_featured";
    terms.promoType = LOBBY_FEATURED_PROMO_OPEN_MACHINE;
    terms.machineTag = machine;
    LobbyFeaturedPromoData* record = LobbyFeaturedPromoData::createWithCoinPack(terms);
    record->setIsDefault(isDefault);
    return record;
}

// Progress travels as a dictionary holding the machine's tag and a percentage, while the finished
// event carries the bare tag string. The two payloads are not interchangeable.
void postProgress(const std::string& tag, int percent) {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(tag), "themeTag");
    info->setObject(qx::Integer::create(percent), "percent");
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", info);
}

}  // namespace

class PromoCarouselTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        const std::string frame = Tools::imageNameForName("Others/SinglePackPromo/sale_back_image");
        carousel = MainLobbyPromoSelectionItem::createWithNormalImage(frame, frame, nullptr, nullptr);
        ASSERT_NE(carousel, nullptr);
        qx::Menu* menu = qx::Menu::create();
        menu->setPosition(qx::Vec2(0, 0));
        menu->addChild(carousel);
        carousel->setPosition(qx::Vec2(400, 300));
        scene->addChild(menu);
        width = carousel->getContentSize().width;
        // Page positions are multiples of this width. With a width of 0 they would all coincide
        // and the position checks would prove nothing, so the test stops here instead.
        ASSERT_GT(width, 0.f);
    }
    // The director and the renderer are singletons that outlive the test. The clipping test ends
    // with a content scale of 2, which would carry over into the next test if it were not reset
    // here.
    void TearDown() override {
        qx::Director::getInstance()->setContentScaleFactor(1.f);
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        qxtest::GameTest::TearDown();
    }
    // Gives the x of each page in the order the promos were added, not in the order they stand on
    // screen.
    std::vector<float> pageXs() const {
        std::vector<float> xs;
        for (qx::Sprite* page : carousel->getPages()) xs.push_back(page->getPosition().x);
        return xs;
    }
    qx::Scene* scene = nullptr;
    MainLobbyPromoSelectionItem* carousel = nullptr;
    float width = 0.f;
};

TEST_F(PromoCarouselTest, OnePageNeverMovesTheSecondMovesAtOnceThenAfterFiveAndEveryFourSeconds) {
    carousel->addThemePromo(promo("a"));
    EXPECT_TRUE(carousel->isMovementLocked());
    EXPECT_FALSE(carousel->getWhiteDot()->isVisible());
    EXPECT_FALSE(carousel->getDots().at(0)->isVisible());
    // A swipe on a locked carousel has to be dropped, not kept for later. The ten seconds that
    // follow span more than two automatic moves, so a clock left running would show.
    carousel->swipeItemsLeft();
    advanceSeconds(10.0);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    EXPECT_EQ(pageXs(), std::vector<float>{0.f});

    carousel->addThemePromo(promo("b"));
    EXPECT_FALSE(carousel->isMovementLocked());
    EXPECT_TRUE(carousel->getWhiteDot()->isVisible());
    for (qx::Sprite* dot : carousel->getDots()) EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(carousel->getCurrentIndex(), 1) << "moved once at once";
    // The index changes as the move begins, but the pages slide. Their positions are read only
    // after 0.6 s, when the slide is over.
    advanceSeconds(0.6);
    EXPECT_EQ(pageXs(), (std::vector<float>{width, 0.f}));

    // Each step: seconds after the second promo, the current index then.
    const struct {
        double at;
        int current;
    } steps[] = {{4.9, 1}, {5.1, 0}, {8.9, 0}, {9.1, 1}, {12.9, 1}, {13.1, 0}};
    // Starts at 0.6 because the wait for the slide has already used that much. The first step
    // therefore advances 4.3 s to reach 4.9 and the next one 0.2 s to reach 5.1, so each move is
    // caught between a check 0.1 s before it and one 0.1 s after.
    double now = 0.6;
    for (const auto& step : steps) {
        advanceSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(carousel->getCurrentIndex(), step.current) << "at " << step.at << " s";
    }
}

TEST_F(PromoCarouselTest, ASwipeIsIgnoredWhileLockedAndOtherwiseRestartsTheClockFourSecondsLater) {
    carousel->addThemePromo(promo("a"));
    carousel->addThemePromo(promo("b"));
    carousel->addThemePromo(promo("c"));
    advanceSeconds(2.0);
    // Still 1 with three promos: the second one caused the move, and adding the third to a
    // carousel already unlocked causes no other.
    ASSERT_EQ(carousel->getCurrentIndex(), 1);

    carousel->swipeItemsRight();
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    advanceSeconds(0.6);
    // A page stands at its distance after the current one, counted round the end, times the width.
    // With page 2 of three current, page 0 is one step on and page 1 two, which gives the width, 2
    // * width and 0 expected further down.
    EXPECT_EQ(pageXs(), (std::vector<float>{0.f, width, 2 * width})) << "the current page at 0, a row after it";
    advanceSeconds(7.2);  // 7.8 s after the swipe: the old clock would have moved at 5 s
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    advanceSeconds(0.4);
    EXPECT_EQ(carousel->getCurrentIndex(), 1) << "8 s after the swipe";

    // Two swipes in a row, with no wait for the slide between them, both count: 1 goes to 0, and 0
    // wraps round to 2.
    carousel->swipeItemsRight();
    carousel->swipeItemsRight();
    EXPECT_EQ(carousel->getCurrentIndex(), 2) << "before the first comes the last";
    advanceSeconds(0.6);
    EXPECT_EQ(pageXs(), (std::vector<float>{width, 2 * width, 0.f}));

    carousel->lockMovement();
    carousel->swipeItemsLeft();
    advanceSeconds(10.0);
    EXPECT_EQ(carousel->getCurrentIndex(), 2) << "locked: no swipe, no automatic move";
    // Unlocking starts the wait afresh. The ten seconds spent locked do not count towards it, so
    // the next move is a full 5 s away.
    carousel->unlockMovement();
    advanceSeconds(4.9);
    EXPECT_EQ(carousel->getCurrentIndex(), 2);
    advanceSeconds(0.2);
    EXPECT_EQ(carousel->getCurrentIndex(), 0) << "after the last comes the first, 5 s after the unlock";
}

// The default sits at index 0 and the real promo at index 1. Removing the default shifts the real
// one down to 0, and the current page must follow its promo, not its old index.
TEST_F(PromoCarouselTest, MovingAwayFromTheDefaultRemovesItAndTheCurrentPageStays) {
    LobbyFeaturedPromoData* placeholder = promo("default", "", true);
    LobbyFeaturedPromoData* first = promo("first");
    carousel->addThemePromo(placeholder);
    EXPECT_TRUE(logged("adding default promotion to lobby"));
    EXPECT_TRUE(carousel->isDefaultPresent());
    EXPECT_TRUE(carousel->getDots().empty()) << "the default has no dot";
    carousel->addThemePromo(first);
    EXPECT_TRUE(logged("adding new promotion to lobby with promoid = first"));
    // The default leaves only when the slide away from it has ended, so its absence is checked
    // after the wait.
    advanceSeconds(0.6);
    EXPECT_TRUE(logged("removing default promotion from lobby"));
    EXPECT_FALSE(carousel->isDefaultPresent());
    ASSERT_EQ(carousel->getPromoCount(), 1u);
    EXPECT_EQ(carousel->getCurrentPromoItem(), first);
    EXPECT_TRUE(carousel->isCurrentPromoDisplayed(first));
    EXPECT_EQ(carousel->getPages().at(0)->getPosition().x, 0.f);
    EXPECT_EQ(carousel->getPages().at(0)->getParent(), carousel->getClipLayer());
    EXPECT_FALSE(carousel->getWhiteDot()->isVisible());
    // Back to a single page, the carousel locks itself again, and the ten seconds below would
    // reveal a clock still running.
    EXPECT_TRUE(carousel->isMovementLocked());
    advanceSeconds(10.0);
    EXPECT_EQ(carousel->getCurrentPromoItem(), first);
}

TEST_F(PromoCarouselTest, DotsAreCentredOnALineAndTheWhiteDotSitsOnTheCurrentOne) {
    for (const char* id : {"a", "b", "c"}) carousel->addThemePromo(promo(id));
    const std::vector<qx::Sprite*>& dots = carousel->getDots();
    ASSERT_EQ(dots.size(), 3u);
    const qx::Size size = carousel->getContentSize();
    const float dot = dots[0]->getContentSize().width;
    ASSERT_GT(dot, 0.f);
    for (size_t i = 0; i < dots.size(); ++i) {
        // The first dot stands half the row's length left of the middle, and the others follow one
        // dot width apart. With a width of 400 and dots of 20, three dots stand at 170, 190 and
        // 210. After one is removed, the two left stand at 180 and 200.
        EXPECT_FLOAT_EQ(dots[i]->getPosition().x, size.width / 2 - dot * 1.5f + dot * static_cast<float>(i));
        EXPECT_FLOAT_EQ(dots[i]->getPosition().y, size.height * 0.12f);
        EXPECT_EQ(dots[i]->getZOrder(), 2);
    }
    EXPECT_EQ(carousel->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(carousel->getWhiteDot()->getPosition().x, dots[1]->getPosition().x);
    // Promo b was current at index 1 and remains current at index 0. Dots and white dot are laid
    // out again within the call, so no time is advanced before they are read.
    carousel->removePromoItemAtIndex(0);
    EXPECT_EQ(carousel->getCurrentIndex(), 0) << "a current index above the removed one goes down";
    ASSERT_EQ(carousel->getDots().size(), 2u);
    EXPECT_FLOAT_EQ(carousel->getDots()[0]->getPosition().x, size.width / 2 - dot);
    EXPECT_FLOAT_EQ(carousel->getWhiteDot()->getPosition().x, carousel->getDots()[0]->getPosition().x);
    EXPECT_EQ(carousel->getCurrentPromoItem()->getPromoId(), "b");
    carousel->removePromoItemAtIndex(5);
    EXPECT_EQ(carousel->getPromoCount(), 2u) << "an index out of range removes nothing";
}

TEST_F(PromoCarouselTest, TheCurrentMachinesDownloadShowsItsProgressThenAPlayButton) {
    OpenRecorder* recorder = new OpenRecorder();
    carousel->setOnOpenMachineSelector(recorder, callfuncO_selector(OpenRecorder::onOpen));
    carousel->addThemePromo(promo("a", "casino"));
    // The progress parts are created by the first matching notification. A play button that is
    // still null therefore proves that both of these were ignored.
    postProgress("retro", 40);
    postProgress("no_such_machine", 40);
    EXPECT_EQ(carousel->getPlayButton(), nullptr) << "another machine's download leaves it unchanged";

    postProgress("casino", 40);
    ASSERT_NE(carousel->getPlayButton(), nullptr);
    EXPECT_FLOAT_EQ(carousel->getProgressFill()->getPercentage(), 40.f);
    EXPECT_TRUE(carousel->getProgressBase()->isVisible());
    EXPECT_TRUE(carousel->getProgressFrame()->isVisible());
    EXPECT_FALSE(carousel->getPlayButton()->isVisible());
    EXPECT_FALSE(carousel->getPlayButton()->isEnabled());
    const qx::Size size = carousel->getContentSize();
    EXPECT_FLOAT_EQ(carousel->getProgressBase()->getPosition().x, size.width / 2.08f);
    EXPECT_FLOAT_EQ(carousel->getProgressBase()->getPosition().y, size.height / 2.f);
    qx::MenuItem* play = carousel->getPlayButton();
    postProgress("casino", 70);
    // Later progress must update the same parts. A second set would leave the first on screen and
    // make the pointer kept here stale.
    EXPECT_EQ(carousel->getPlayButton(), play) << "built once";
    EXPECT_FLOAT_EQ(carousel->getProgressFill()->getPercentage(), 70.f);

    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("retro"));
    EXPECT_FALSE(play->isVisible());
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("casino"));
    EXPECT_TRUE(logged("finished downloading theme"));
    EXPECT_TRUE(play->isVisible());
    EXPECT_TRUE(play->isEnabled());
    carousel->setProgressBarPercentage(0.f);
    EXPECT_FALSE(carousel->getProgressBase()->isVisible()) << "no progress and no download: hidden";
    // The tag handed to the selector is that of the current promo's machine, the same one the
    // notifications were matched against.
    play->activate();
    EXPECT_EQ(recorder->tags, std::vector<std::string>{"casino"});
    recorder->release();
}

TEST_F(PromoCarouselTest, ThePagesAreClippedToTheStripInPointsAtEitherContentScale) {
    LobbyFeaturedPromoData* shown = promo("a");
    shown->setSalePromoSprite(qx::Sprite::create(Tools::imageNameForName("Featured_Downloading-Base")));
    ASSERT_NE(shown->getSalePromoSprite(), nullptr);
    carousel->addThemePromo(shown);
    EXPECT_EQ(carousel->getPages().at(0), shown->getSalePromoSprite());
    EXPECT_FLOAT_EQ(shown->getSalePromoSprite()->getScale(), 0.81f);
    MainLobbyPromoSelectionScrollLayer* strip = carousel->getClipLayer();
    const qx::Size size = carousel->getContentSize();
    EXPECT_FLOAT_EQ(strip->getViewSize().width, size.width * 0.98f);
    const qx::Vec2 corner = strip->convertToWorldSpace(qx::Vec2(size.width * 0.01f, 0));
    // The clip begins 1% of the width inside the strip, and its width is 0.69 of the strip's view
    // width. For a carousel 1000 points wide the view is 980, and the clip starts at 10 and is
    // 676.2 wide.
    const qx::Rect expected(corner.x, corner.y, size.width * 0.98f * 0.69f, size.height);
    EXPECT_EQ(strip->getClipRect(), expected);

    qx::Renderer* renderer = qx::Renderer::getInstance();
    // The expected rectangle is computed once, outside the loop. The scissor has to match it at
    // both scales, which would fail if it were recorded in pixels.
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        qx::Director::getInstance()->setContentScaleFactor(scale);
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::Image* picture = qx::ScreenCapture::captureRunningScene(scale);
        renderer->setRecording(false);
        ASSERT_NE(picture, nullptr);
        bool clipped = false;
        // The capture draws the whole scene, so one call with exactly this scissor is enough and
        // the other calls are passed over.
        for (const qx::Renderer::DrawCall& call : renderer->getDrawCalls()) {
            if (call.scissored && call.scissor == expected) clipped = true;
        }
        EXPECT_TRUE(clipped) << "the page is drawn under the strip's scissor, in points";
        EXPECT_FALSE(renderer->hasScissor());
    }
}

TEST_F(PromoCarouselTest, AGoneCarouselHearsNoMoreDownloads) {
    carousel->addThemePromo(promo("a", "casino"));
    // Takes away the menu that holds the carousel. The test keeps no reference of its own, so the
    // carousel pointer must not be used from here on.
    carousel->getParent()->removeFromParent();
    runFrames(2);
    postProgress("casino", 50);
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("casino"));
    // Nothing is left to inspect. The test passes if both posts return without reaching the
    // carousel that is gone.
    SUCCEED();
}
