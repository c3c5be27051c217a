// The daily leprechaun popup: shown once per installation on the machine of the leprechaun's day (never while
// server free spins wait there), over the machine at z-order 21; its close button, in a menu at -260, closes
// it at once and changes nothing else.

#include <gtest/gtest.h>

#include <string>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "features/DailyLeprechaunPopup.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"
#include "stage/SurpriseShowStage.h"
#include "tools/ModalLayer.h"

namespace {

// Builds on the surprise show fixture, whose `stage` is already open. The helpers take the node as
// a parameter, so the first test can ask them about stages it creates itself.
class DailyLeprechaunPopupTest : public stagetest::SurpriseShowTest {
protected:
    // Looks at direct children only and returns null when none is a popup. With several it returns
    // the last, so popupsOn is what reveals a duplicate.
    static DailyLeprechaunPopup* popupOn(qx::Node* node) {
        DailyLeprechaunPopup* found = nullptr;
        for (qx::Node* child : node->getChildren()) {
            if (auto* popup = dynamic_cast<DailyLeprechaunPopup*>(child)) found = popup;
        }
        return found;
    }
    static int popupsOn(qx::Node* node) {
        int n = 0;
        for (qx::Node* child : node->getChildren()) n += dynamic_cast<DailyLeprechaunPopup*>(child) != nullptr;
        return n;
    }
};

TEST_F(DailyLeprechaunPopupTest, OpensOnceOnTheLeprechaunsMachine) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    const std::string savedTag = g_nLeprechaunThemeTag;
    // The seen flag carries over from one visit to the next, so it is cleared once here and not
    // inside the loop. The rows therefore depend on their order.
    AppSettings::setSeenDailyLeprechaunPopup(false);
    struct Visit {
        const char* name;
        const char* leprechaunMachine;
        int popups;
    };
    const Visit visits[] = {
        {"another machine has the leprechaun today", "egytian", 0},
        {"the first visit of the leprechaun's machine", "casino", 1},
        {"the same machine again", "casino", 0},
        {"the leprechaun moved on and came back", "casino", 0},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        // Both the global tag and the service's tag are set before the stage is created, because
        // the popup is looked for right after create, with no frame run in between.
        g_nLeprechaunThemeTag = v.leprechaunMachine;
        events->setLeprechaunThemeTag(v.leprechaunMachine);
        stagetest::SurpriseShowStage* visit = stagetest::SurpriseShowStage::create();
        ASSERT_NE(visit, nullptr);
        EXPECT_EQ(popupsOn(visit), v.popups);
        if (DailyLeprechaunPopup* popup = popupOn(visit)) {
            EXPECT_EQ(popup->getZOrder(), 21);
        }
        // False for the first row only: there popups is 0 and the name equals visits[0].name. The
        // third row also has 0 popups, but its name differs, so the flag must still be set from
        // the second.
        EXPECT_EQ(AppSettings::getSeenDailyLeprechaunPopup(), v.popups > 0 || std::string(v.name) != visits[0].name);
    }
    g_nLeprechaunThemeTag = savedTag;
    events->clearEvents();
}

TEST_F(DailyLeprechaunPopupTest, TheCloseButtonClosesItAndNothingElse) {
    stage->dispDailyLeprechaunPopup();
    DailyLeprechaunPopup* popup = popupOn(stage);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getBackground(), nullptr);
    qx::MenuItem* close = popup->getCloseButton();
    ASSERT_NE(close, nullptr);
    auto* menu = dynamic_cast<qx::Menu*>(close->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), DailyLeprechaunPopup::kMenuPriority);
    EXPECT_LT(DailyLeprechaunPopup::kMenuPriority, ModalLayer::kTouchPriority) << "served before the blocker";
    // The button in the background's upper right.
    const qx::Vec2 centre = popup->getBackground()->getPosition();
    const qx::Size box = popup->getBackground()->getContentSize();
    // With a background 490 wide and 350 high, the button sits 200 right of its centre and 100
    // above it.
    EXPECT_FLOAT_EQ(close->getPositionX(), centre.x + box.width / 2.45f);
    EXPECT_FLOAT_EQ(close->getPositionY(), centre.y + box.height / 3.5f);

    advanceSeconds(0.5);
    // Taken while the popup is open, so it is included in this count and the close must bring it
    // down by exactly one.
    const int opened = g_nNumOfOpenPopups;
    const double balance = g_rMyBalance;
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    // A tap beside the button is swallowed by the popup and closes nothing.
    tap(qx::Vec2(5.f, 5.f));
    EXPECT_EQ(popupsOn(stage), 1);
    tapCentreOf(close);
    EXPECT_EQ(popupsOn(stage), 0) << "removed at once";
    EXPECT_EQ(g_nNumOfOpenPopups, opened - 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    // The same scene pointer shows that closing did not replace the running scene.
    EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), scene);
}

}  // namespace
