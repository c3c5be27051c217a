// The open-machine offer over the lobby: which offers are kept (a machine of the lobby or the lounge, unlocked,
// with a picture), the open area waiting for the picture, a press that opens an enterable machine the lobby's
// way even as the popup leaves, a machine downloading first with its progress on the picture and opened when
// it is done, the close button, a lost connection, and the report every removal makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/BannerBandFixture.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemSprite.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "store/inbox/OpenMachinePromoData.h"
#include "store/inbox/OpenMachinePromoLayer.h"
#include "store/promotions/OfferPopupFixture.h"

namespace {

// Takes the open-machine offer from a reply's text to its removal: the promotions manager reads
// the reply, the popup gets its picture, the queue places it over the lobby, and taps or
// notifications then drive it. Downloads are acted out by posting their progress, finished and
// failed notifications, so no real download is needed. Closing takes time, so the tests hold a
// reference to the popup, advance the clock and then read its parent, the shown mark and the
// analytics log.
std::string machineOffer(const std::string& members) {
    return R"({"openmachinepromos":[{)" + members + "}]}";
}

class OpenMachinePromoTest : public offertest::OfferPopupTest<lobbytest::BannerBandFixture> {
protected:
    // The lobby with the machine's banner, the offer of that machine shown over it.
    OpenMachinePromoLayer* showOffer(const std::string& tag, const std::string& promoId = "om") {
        bannerOnDevice("casino");
        bannerOnDevice(tag);
        // Each call opens the lobby anew with both banners, so a test may call this several times.
        // A null result at any step is left for the caller's ASSERT to report.
        lobby = openBand({"casino", tag});
        if (!lobby) return nullptr;
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        answer(machineOffer(R"("machinetag":")" + tag + R"(","image":"https://cdn/m.png","promoid":")" + promoId +
                            R"(")"));
        // Empty when the reader refused the offer. Without this check, back() on the next line
        // would be undefined.
        if (promotions()->getOpenMachinePromoLayers().empty()) return nullptr;
        OpenMachinePromoLayer* popup = promotions()->getOpenMachinePromoLayers().back();
        // The picture is delivered before the queue is emptied, so the popup is complete when it
        // is placed. The parent check below catches an offer that was held back.
        deliver(popup);
        promotions()->dequeuePromotionsUnder(lobby, 17);
        if (popup->getParent() != lobby) return nullptr;
        advanceSeconds(0.7);  // the close button has faded in and the menu is on
        return popup;
    }

    qx::MenuItem* button(OpenMachinePromoLayer* popup, int tag) {
        // The cast is unchecked, so the tag must be that of one of the menu's own buttons.
        return static_cast<qx::MenuItem*>(popup->getMenu()->getChildByTag(tag));
    }

    void postProgress(const std::string& tag, int percent) {
        qx::Dictionary* progress = qx::Dictionary::create();
        progress->setObject(qx::String::create(tag), "themeTag");
        progress->setObject(qx::Integer::create(percent), "percent");
        // The tests read the popup right after this call without advancing time, so they rely on
        // the observers running inside it.
        qx::NotificationCenter::getInstance()->postNotification(OpenMachinePromoLayer::kProgressEvent, progress);
    }

    size_t removalReports(const std::string& promoId) const {
        // The placement is fixed because showOffer always answers for the lobby. Reports of offers
        // with another id are not counted.
        const std::string press = PromoPopupLayer::promoActionParameters(promoId, "lobby");
        size_t count = 0;
        // The comparison adds 1 for a matching report and 0 for any other.
        for (const std::string& text : reports("PROMOTION_ACTION_PERFORMED"))
            count += text.find(press) != std::string::npos;
        return count;
    }

    // Points at the lobby of the latest showOffer call, and is null before the first one or when
    // opening it failed.
    StageSelectLayer* lobby = nullptr;
};

}  // namespace

TEST_F(OpenMachinePromoTest, TheReaderKeepsAnUnlockedMachineOfTheLobbyOrTheLounge) {
    struct Case {
        const char* what;
        std::string body;
        bool kept;
        // Defaults to false so that refused rows can leave it out. It is compared only for offers
        // that are kept.
        bool oldBorder = false;
    };
    // The border text is read as a number: "12abc" gives 12, which is not zero, so the border is
    // on, while "0" turns it off. That row also has no promoid and is still kept, so an id is not
    // required.
    const std::vector<Case> cases = {
        {"a machine of the lobby",
         machineOffer(R"("machinetag":"egytian","image":"m.png","promoid":"a","old_border":"1")"), true, true},
        {"old border 0", machineOffer(R"("machinetag":"egytian","image":"m.png","promoid":"a","old_border":"0")"), true,
         false},
        {"old border by its leading digits",
         machineOffer(R"("machinetag":"egytian","image":"m.png","old_border":"12abc")"), true, true},
        {"a tag no machine has", machineOffer(R"("machinetag":"../../store","image":"m.png","promoid":"a")"), false},
        {"a locked machine", machineOffer(R"("machinetag":"irish","image":"m.png","promoid":"a")"), false},
        {"a tag that is no text", machineOffer(R"("machinetag":5,"image":"m.png","promoid":"a")"), false},
        {"no tag", machineOffer(R"("image":"m.png","promoid":"a")"), false},
        {"no picture", machineOffer(R"("machinetag":"egytian","promoid":"a")"), false},
        {"a picture that is no text", machineOffer(R"("machinetag":"egytian","image":["m.png"],"promoid":"a")"), false},
        {"an empty group", R"({"openmachinepromos":[]})", false},
        {"an offer that is no object", R"({"openmachinepromos":[3]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the offer held from the row before, so the size below is this row's alone: 1 or 0.
        promotions()->resetAllPromotions();
        answer(c.body);
        const auto& held = promotions()->getOpenMachinePromoLayers();
        ASSERT_EQ(held.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        EXPECT_EQ(held.back()->getPromoData()->machineTag, "egytian");
        EXPECT_EQ(held.back()->getPromoData()->oldBorder, c.oldBorder);
        EXPECT_EQ(held.back()->getPromoData()->placement, "lobby");
    }
    EXPECT_TRUE(PromotionsManager::isKnownMachineTag("tiger_blizzard_2")) << "a machine of the lounge";
    EXPECT_FALSE(PromotionsManager::isKnownMachineTag(""));

    // While the first machine's guidance is due no offer is made.
    promotions()->resetAllPromotions();
    // The flag belongs to the app's launch state, not to the promotions manager, so resetting the
    // promotions does not clear it and it is put back by hand below.
    app()->launch().fireFirstExperienceInMachine = true;
    answer(machineOffer(R"("machinetag":"egytian","image":"m.png","promoid":"a")"));
    EXPECT_TRUE(promotions()->getOpenMachinePromoLayers().empty());
    EXPECT_TRUE(logged("open promotion is aborted"));
    app()->launch().fireFirstExperienceInMachine = false;
}

TEST_F(OpenMachinePromoTest, TheOpenAreaWaitsForThePictureAndTheOfferShowsOnlyOverTheLobby) {
    // Built directly, without a reply or a lobby, so this reference is what keeps the popup alive
    // through the test.
    qx::RefPtr<OpenMachinePromoLayer> popup(OpenMachinePromoLayer::create(
        OpenMachinePromoData::create("w", "egytian", "https://cdn/m.png", "lobby", false)));
    popup->loadPromoImage("https://cdn/m.png");
    EXPECT_FALSE(popup->getActionButton()->isEnabled());
    // No link is passed, so the download started above is answered and not begun again. The
    // decoded picture is handed over inside the call, which is why the button is enabled right
    // after it.
    deliver(popup.get());
    EXPECT_TRUE(popup->getActionButton()->isEnabled());
    EXPECT_TRUE(popup->areProgressBarsLoaded());
    EXPECT_FALSE(popup->getProgressBox()->isVisible()) << "nothing downloads";
    EXPECT_EQ(postCount(OpenMachinePromoLayer::kReadyEvent), 1u);

    // Over a machine it is not placed.
    qx::Scene* scene = runScene();
    // Replaces the page state 1 from SetUp. The base teardown sets it to 0, so the value does not
    // reach the next test.
    g_nPageState = 3;
    EXPECT_FALSE(promotions()->displayOpenMachinePromo(popup.get(), scene, 17));
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(OpenMachinePromoTest, APressOpensAnEnterableMachineEvenAsThePopupLeaves) {
    // The package must be there before the tap, since the same press on a missing machine starts
    // the download road and leaves the popup open.
    packageOnDevice("egytian");
    OpenMachinePromoLayer* popup = showOffer("egytian");
    ASSERT_NE(popup, nullptr);
    // Keeps the popup readable after the lobby has let go of it, when its parent and closing state
    // are still checked.
    qx::RefPtr<OpenMachinePromoLayer> kept(popup);
    // Read while the offer is open, so it includes this popup and the count must be one lower
    // after the removal.
    const int open = g_nNumOfOpenPopups;
    tapNode(button(popup, OpenMachinePromoLayer::kOpenButtonTag));
    EXPECT_TRUE(popup->isClosing());
    EXPECT_EQ(logCount("[eventTag: STAGE_ENTER]"), 1u) << "the lobby's own opening";

    // Just past the 0.3 second leaving animation. The parent, the open popup count, the shown mark
    // and the report must all be settled by then.
    advanceSeconds(0.35);
    EXPECT_EQ(popup->getParent(), nullptr) << "gone after its 0.3 s";
    EXPECT_EQ(g_nNumOfOpenPopups, open - 1);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::OpenMachine));
    EXPECT_EQ(removalReports("om"), 1u);
    // By now 0.65 seconds have passed since the tap. The entering step falls after the popup's
    // removal, so it must not depend on the popup still being on screen.
    advanceSeconds(0.3);
    EXPECT_TRUE(logged("entering egytian")) << "the transition's step ran although the popup had gone";
}

TEST_F(OpenMachinePromoTest, AMissingMachineDownloadsWithItsProgressShownAndOpensWhenDone) {
    // Offline, the press starts no download of its own: the download machinery's notices are played here.
    online = false;
    OpenMachinePromoLayer* popup = showOffer("egytian");
    ASSERT_NE(popup, nullptr);
    qx::RefPtr<OpenMachinePromoLayer> kept(popup);
    qx::MenuItem* close = button(popup, OpenMachinePromoLayer::kCloseButtonTag);
    qx::MenuItem* open = button(popup, OpenMachinePromoLayer::kOpenButtonTag);

    tapNode(open);
    EXPECT_FALSE(popup->isClosing()) << "the popup stays";
    EXPECT_TRUE(logged("Please reconnect to the internet and try again"));

    struct Step {
        const char* what;
        std::string tag;
        int percent;
        float bar;
        bool downloading;
    };
    // Notices are matched by machine tag. The 70 for casino leaves the bar at 0, and its later 0
    // neither moves the bar from 40 nor unlocks the buttons, although a 0 for the offer's own
    // machine would.
    for (const Step& s : std::vector<Step>{{"another machine's progress", "casino", 70, 0.f, false},
                                           {"its own progress", "egytian", 40, 40.f, true},
                                           {"another machine's again", "casino", 0, 40.f, true},
                                           {"further on", "egytian", 90, 90.f, true}}) {
        SCOPED_TRACE(s.what);
        postProgress(s.tag, s.percent);
        EXPECT_FLOAT_EQ(popup->getProgressBar()->getPercentage(), s.bar);
        EXPECT_EQ(popup->getProgressBox()->isVisible(), s.downloading);
        EXPECT_EQ(popup->getProgressCaption()->isVisible(), s.downloading);
        EXPECT_EQ(close->isEnabled(), !s.downloading);
        EXPECT_EQ(open->isEnabled(), !s.downloading);
        if (s.downloading) {
            // 128 of 255 is about half: a locked close button is dimmed as well as disabled.
            EXPECT_EQ(static_cast<qx::MenuItemSprite*>(close)->getOpacity(), 128);
        }
    }

    // The download lands: the machine is on the device and opens by itself.
    packageOnDevice("egytian");
    qx::NotificationCenter::getInstance()->postNotification(OpenMachinePromoLayer::kFinishedEvent,
                                                            qx::String::create("egytian"));
    // The buttons stay locked between the end of the download and the automatic opening, so no
    // press can come in between. The popup starts to close only after a short delay.
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(popup->isClosing());
    advanceSeconds(0.15);
    EXPECT_TRUE(popup->isClosing());
    advanceSeconds(0.6);
    EXPECT_TRUE(logged("entering egytian"));
    // The machine was pressed once and later opened by itself, yet the popup left once and so
    // reports once.
    EXPECT_EQ(removalReports("om"), 1u);
}

TEST_F(OpenMachinePromoTest, AFailedDownloadGivesTheButtonsBack) {
    OpenMachinePromoLayer* popup = showOffer("egytian");
    ASSERT_NE(popup, nullptr);
    qx::MenuItem* close = button(popup, OpenMachinePromoLayer::kCloseButtonTag);
    // Both rounds use the same popup, so the second also shows that the buttons can be locked
    // again after they were given back.
    for (bool gaveUp : {false, true}) {
        SCOPED_TRACE(gaveUp ? "the download gave up" : "its progress went back to 0");
        postProgress("egytian", 30);
        // Makes sure the progress of 30 really locked the button. Otherwise the checks after the
        // failure would pass without anything having been given back.
        ASSERT_FALSE(close->isEnabled());
        if (gaveUp) {
            qx::NotificationCenter::getInstance()->postNotification(OpenMachinePromoLayer::kFailedEvent,
                                                                    qx::String::create("egytian"));
        } else {
            postProgress("egytian", 0);
        }
        EXPECT_TRUE(close->isEnabled());
        EXPECT_TRUE(button(popup, OpenMachinePromoLayer::kOpenButtonTag)->isEnabled());
        EXPECT_FALSE(popup->getProgressBox()->isVisible());
    }
}

TEST_F(OpenMachinePromoTest, TheCloseButtonAndALostConnectionCloseTheOfferOnceWithItsReport) {
    struct Case {
        const char* what;
        bool pressOpenFirst;
        bool loseConnection;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"the close button", false, false, true},
        {"a lost connection before any open press", false, true, false},
        {"a lost connection after an open press", true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ids c0, c1 and c2 keep the cases apart, since the analytics log runs on through the
        // whole test and removalReports searches all of it.
        const std::string promoId = "c" + std::to_string(n++);
        // Offline: an open press of the missing machine brings the reconnect message and the popup stays.
        online = false;
        OpenMachinePromoLayer* popup = showOffer("egytian", promoId);
        ASSERT_NE(popup, nullptr);
        qx::RefPtr<OpenMachinePromoLayer> kept(popup);
        if (c.pressOpenFirst) tapNode(button(popup, OpenMachinePromoLayer::kOpenButtonTag));
        EXPECT_FALSE(popup->isClosing());
        if (c.loseConnection) {
            // Posted without an object. Losing the connection closes the popup only when the
            // player has already pressed open; an untouched offer stays.
            qx::NotificationCenter::getInstance()->postNotification(OpenMachinePromoLayer::kInternetOffEvent);
        } else {
            tapNode(button(popup, OpenMachinePromoLayer::kCloseButtonTag));
        }
        EXPECT_EQ(popup->isClosing(), c.closes);
        // Called in every case on purpose. Where the popup is already closing it is a second close
        // that must add no report, and in the case that stayed open it is the close that removes
        // it.
        popup->closePromo();
        advanceSeconds(0.5);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(removalReports(promoId), 1u) << "every removal reports, once";
        EXPECT_FALSE(promotions()->isPromoShown(PromoKind::OpenMachine));
    }
}
