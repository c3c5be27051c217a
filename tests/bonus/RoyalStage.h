#pragma once
// An open "electric" machine whose line bet and bet lines a case sets by hand: the royal jackpot's amounts
// and qualifications read both from the open machine.

#include <new>

#include "stage/BaseStage.h"
#include "stage/StageFixture.h"

namespace bonustest {

class RoyalStage : public BaseStage {
public:
    static RoyalStage* create() { return qx::createWith(new (std::nothrow) RoyalStage()); }
    double lineBet = 0.0;
    double getLineBetInCurrentCurrency() override { return lineBet; }

protected:
    RoyalStage() = default;
};

class RoyalStageTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage = openAs<RoyalStage>("electric");
        ASSERT_NE(stage, nullptr);
    }
    void bet(double lineBet, int lines) {
        stage->lineBet = lineBet;
        stage->setNumberOfBetLines(lines);
    }
    RoyalStage* stage = nullptr;
};

}  // namespace bonustest
