#pragma once
// The Christmas machine ("christmas"): a plain stage whose themed chest hands its bonus (29) to the
// machine's own Christmas bonus screen instead of a game. That screen, with its choice of Christmas games,
// comes with the Christmas events; until then dispChristmasBonusLayer takes the flying Santa (choice 99) at
// once.
//
// The choices: 99 opens the flying-Santa game (FlyingSantaBonusLayer, held by the machine while it runs), 100
// the falling-gifts game (not in yet: it ends as a bonus that scored nothing, logged, so the machine never
// waits for a score that cannot come); any other goes to the base machine's bonus hand-off. The game of 99 or
// 100 reports to removeBonusLayer(win), which takes it off and shows the bonus win popup; the choice is
// forgotten then, so a later bonus of another kind ends the base machine's way.

#include "stage/BaseStage.h"

class FlyingSantaBonusLayer;

class ChristmasBaseStage : public BaseStage {
public:
    static constexpr int kChristmasBonusKind = 29;
    static constexpr int kNoChoice = 0;
    static constexpr int kFlyingSantaChoice = 99;
    static constexpr int kFallingGiftsChoice = 100;

    static qx::Scene* scene();
    static ChristmasBaseStage* create();
    // The open Christmas machine; a new one (autoreleased, not on screen, logged) when none is open.
    static ChristmasBaseStage* instance();
    ~ChristmasBaseStage() override;

    // The chest screen's hand-off of 29: removes the chest screen and opens the Christmas bonus screen.
    virtual void dispChristmasBonusLayer();
    void removeBonusBoxedLayer(int choice) override;
    void removeBonusLayer(double win) override;

    int getChristmasBonusChoice() const { return m_nChristmasBonusChoice; }
    FlyingSantaBonusLayer* getFlyingSantaLayer() const { return m_pFlyingSantaLayer; }

protected:
    ChristmasBaseStage() = default;

    int m_nChristmasBonusChoice = kNoChoice;
    // Held (one reference) from its creation until the machine takes it off.
    FlyingSantaBonusLayer* m_pFlyingSantaLayer = nullptr;
};
