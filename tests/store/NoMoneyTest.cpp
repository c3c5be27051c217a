// The out-of-coins popup's two buttons: with a responder they only call it; without one the machine it was
// added to removes it and, for buy coins, opens the coin store through the store opener; on anything that is
// no machine the popup removes itself.

#include <gtest/gtest.h>

#include <string>

#include "app/GameApplication.h"
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"
#include "stage/StageFixture.h"
#include "store/CoinStoreLayer.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyLayer.h"
#include "store/NoMoneyOffer.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "support/StoreProbe.h"

namespace {

using qxtest::StoreProbe;

// Presses the buttons of the out-of-coins popups on a casino stage and then checks who was called,
// where the popup went and whether a coin store opened. One table drives the plain popup; a
// two-pass loop drives the one with the server's offer. A button acts at once, but the store
// inside its opener exists only after a further frame, so advance() comes before that store is
// looked at. Passes share the application and its settings, so each one sets what it needs and
// closes what it opened.
class Receiver : public qx::Ref {
public:
    void onClosed() { calls += "closed"; }
    void onBuy() { calls += "buy"; }
    std::string calls;
};

class NoMoneyTest : public stagetest::StageFixture {
protected:
    // The VIP flag is a static setting that outlives the fixture; left on, it would turn the
    // stores of later tests into VIP stores.
    void TearDown() override {
        AppSettings::setIsVIPUnlocked(false);
        stagetest::StageFixture::TearDown();
    }
};

TEST_F(NoMoneyTest, TheButtonsReachTheResponderOrTheMachine) {
    struct Case {
        const char* name;
        bool onMachine;
        bool responder;
        bool buy;
        bool popupStays;
        const char* responderCalls;
        bool storeOpens;
        // Defaulted, so that only the row that needs the VIP store has to name it.
        bool vip = false;
    };
    const Case cases[] = {
        {"exit on the machine", true, false, false, false, "", false},
        {"buy on the machine", true, false, true, false, "", true},
        {"buy on the machine, VIP", true, false, true, false, "", true, true},
        {"exit with a responder", true, true, false, true, "closed", false},
        {"buy with a responder", true, true, true, true, "buy", false},
        {"exit on a screen that is no machine", false, false, false, false, "", false},
        {"buy on a screen that is no machine", false, false, true, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setIsVIPUnlocked(c.vip);
        BaseStage* stage = open("casino");
        ASSERT_NE(stage, nullptr);
        // Held by reference because the press may take the popup off its parent, and getParent()
        // is still asked of it afterwards.
        qx::RefPtr<NoMoneyLayer> popup;
        if (c.onMachine) {
            stage->dispNoMoneyLayer();
            popup = dynamic_cast<NoMoneyLayer*>(stage->returnNoMoneyLayer());
        } else {
            // Added to the scene directly, so its parent is no machine although a stage is open
            // beside it.
            popup = NoMoneyLayer::create();
            if (popup) scene()->addChild(popup.get());
        }
        ASSERT_TRUE(popup);
        // Taken before the press: the rows where the popup stays compare against this very parent.
        qx::Node* parent = popup->getParent();
        qx::RefPtr<Receiver> receiver(new Receiver());
        // Gives back the reference that came with new, which leaves the RefPtr as the only owner.
        receiver->release();
        if (c.responder) {
            popup->registerResponder(receiver.get(), callfunc_selector(Receiver::onClosed),
                                     callfunc_selector(Receiver::onBuy));
        }
        ASSERT_NE(popup->getExitButton(), nullptr);
        ASSERT_NE(popup->getBuyButton(), nullptr);
        (c.buy ? popup->getBuyButton() : popup->getExitButton())->activate();

        // Receiver only notes the call, so with a responder the popup must still hang where it
        // was; in the other rows the parent is null.
        EXPECT_EQ(popup->getParent(), c.popupStays ? parent : nullptr);
        EXPECT_EQ(receiver->calls, c.responderCalls);
        if (c.onMachine) {
            EXPECT_EQ(stage->returnNoMoneyLayer() != nullptr, c.popupStays);
        }
        if (!c.onMachine) {
            EXPECT_TRUE(logged("not on a machine, the popup removes itself"));
        }
        // The cast yields null for no layer as well, so one pointer answers whether the store
        // opened.
        auto* opener = dynamic_cast<CoinStoreLayer*>(stage->getCoinStoreLayer());
        EXPECT_EQ(opener != nullptr, c.storeOpens);
        if (opener) {
            advance();  // the store comes the frame after its pictures are decoded
            EXPECT_EQ(opener->getParent(), stage);
            StoreLayer* store = StoreProbe::storeOf(opener);
            EXPECT_NE(dynamic_cast<SimpleCoinStoreLayer*>(store), nullptr);
            // The VIP store has to pass both casts, the ordinary one only the first.
            EXPECT_EQ(dynamic_cast<VipCoinStoreLayer*>(store) != nullptr, c.vip);
            EXPECT_EQ(opener->getOpenedFromSource(), "machine-casino");
            StoreProbe::pressExit(opener);
            EXPECT_FALSE(stage->isCoinStoreOpen());
        }
        // In the responder rows nobody has removed the popup, and it must be gone before the next
        // pass opens the casino.
        if (c.popupStays) stage->removeNoMoneyLayer();
        advance();
    }
}

// The server's offer on the slot stage, which registers no responder: its close button removes it through the
// stage, its store strip removes it and opens the coin store.
TEST_F(NoMoneyTest, TheServerOfferOnTheMachineClosesOrLeadsToTheStore) {
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "store strip" : "close");
        GameApplication* application = GameApplication::actionNode;
        ASSERT_NE(application, nullptr);
        // The offer and its picture have to be in place before the stage is asked for a popup, or
        // the cast below finds no server popup.
        storetest::giveNoMoneyOffer(application, {{"coinpack5", "150000.000000"}}, false, writablePath() + "nmc.png",
                                    pngBytes(300, 200));

        BaseStage* stage = open("casino");
        ASSERT_NE(stage, nullptr);
        stage->dispNoMoneyLayer();
        qx::RefPtr<DynamicNoMoneyLayer> popup(dynamic_cast<DynamicNoMoneyLayer*>(stage->returnNoMoneyLayer()));
        ASSERT_TRUE(popup) << "the offer's picture is in: the server's popup shows";
        (store ? popup->getStoreArea() : popup->getExitButton())->activate();
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(stage->returnNoMoneyLayer(), nullptr);
        auto* opener = dynamic_cast<CoinStoreLayer*>(stage->getCoinStoreLayer());
        EXPECT_EQ(opener != nullptr, store);
        if (opener) {
            advance();
            ASSERT_NE(StoreProbe::storeOf(opener), nullptr);
            StoreProbe::pressExit(opener);
            EXPECT_FALSE(stage->isCoinStoreOpen());
        }
        // The offer lies on the application and not on the stage, so closing the popup does not
        // take it away.
        application->noMoreCoins().backgroundImage.clear();
        advance();
    }
}

}  // namespace
