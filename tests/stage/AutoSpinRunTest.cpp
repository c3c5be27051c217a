// Auto spin on a real machine over many random spins: the automatic spins go on by themselves and stop only
// where the game stops them (a level-up) or wait where it waits for the player (a win celebration or a popup
// on screen); the machine is never idle with auto spin on and nothing on screen to answer.

#include <gtest/gtest.h>

#include <string>

#include "SceneQuery.h"
#include "base/Director.h"
#include "bonus/common/BonusSelectLayer.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "stage/ControlsFixture.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

class AutoSpinRunTest : public stagetest::ControlsFixture {
protected:
    // What a player does when the machine waits for them: the first button of the popup on top (a chest of
    // the bonus chooser, its stop button, a start or OK button), else a tap in the middle, which closes the
    // win celebrations and collects a game played by a tap anywhere.
    void answerThePlayersTurn(BaseStage* stage, const qx::Vec2& middle) {
        qx::Node* top = nullptr;
        for (qx::Node* child : stage->getChildren()) {
            if (dynamic_cast<ModalLayer*>(child) && child->isVisible() &&
                (!top || child->getZOrder() >= top->getZOrder())) {
                top = child;
            }
        }
        qx::Node* button = host::SceneQuery::findButton(top);
        if (auto* chooser = dynamic_cast<BonusSelectLayer*>(top)) {
            if (!chooser->isSelected()) {
                button = chooser->getClassicChestItem();
            } else {
                button = chooser->isStopped() ? nullptr : chooser->getStopButton();
            }
        }
        if (button) {
            tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        } else {
            tap(middle);
        }
    }
};

TEST_F(AutoSpinRunTest, AutomaticSpinsGoOnAcrossWinsPopupsAndBonuses) {
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 middle(window.width * 0.5f, window.height * 0.5f);
    for (unsigned seed : {1u, 5u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSource::seed(seed);
        BaseStage* stage = open("casino");
        ASSERT_NE(stage, nullptr);
        Wallet::putBalance(1e12, "test");
        SpinOptionsLayer* options = stage->getSpinOptionsLayer();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(runUntil([&] { return stage->getBtnState(); }, 600));
        options->onAutoSpin();
        ASSERT_TRUE(options->areAutoSpinsLeft());

        int spins = stage->getSessionSpins();
        int framesWithoutSpin = 0;
        while (stage->getSessionSpins() < 60) {
            advance();
            if (stage->getSessionSpins() != spins) {
                spins = stage->getSessionSpins();
                framesWithoutSpin = 0;
                continue;
            }
            ++framesWithoutSpin;
            // The player answers what waits for them, about once a second.
            if (framesWithoutSpin % 60 == 0) answerThePlayersTurn(stage, middle);
            // A level-up stops auto spin; the player switches it on again once the machine is idle.
            if (!options->areAutoSpinsLeft() && stage->isContinueProcess() && stage->getBtnState()) {
                options->onAutoSpin();
            }
            ASSERT_LT(framesWithoutSpin, 60 * 60)
                << "no automatic spin for a minute after " << spins << " spins: " << describe(stage);
        }
        close();
    }
}

}  // namespace
