#pragma once
// The Christmas machine ("christmas"): a plain stage with three changes.
//
// Its bonus: the themed chest's 29 opens the machine's own bonus choice (ChristmasBonusBoxesSelectLayer),
// where the player picks the flying Santa (99) or Falling Gifts (100, open while logged in to the social
// network). The picked game covers the machine at z-order 21 and hands its score to removeBonusLayer, which
// takes it off and shows the base machine's bonus win popup. Any other kind goes the base machine's way.
//
// Its genie: a Christmas genie under falling snow turns min to max - 1 symbols wild (min when the odds give
// no range), the changes 5 s apart from 10 s on; the stop of the spin resumes 5 (n + 2) + 7 s after the show
// began. Its burst over a turned symbol is a white fire without sound.
//
// instance() is the Christmas machine that exists (the last one built and not yet destroyed), or nullptr.

#include <string>
#include <vector>

#include "stage/BaseStage.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"

class ChristmasBonusBoxesSelectLayer;
class FallingGifts;
class FlyingSantaBonusLayer;

class ChristmasBaseStage : public BaseStage, public ChristmasMachine {
public:
    static constexpr int kChristmasBonusKind = StageHooks::kChristmasBonusKind;
    static constexpr int kNoChoice = 0;
    static constexpr int kFlyingSantaChoice = 99;
    static constexpr int kFallingGiftsChoice = 100;
    static constexpr int kBonusLayerZOrder = 21;
    static constexpr int kGenieZOrder = 102;
    static constexpr int kSnowZOrder = 102;
    static constexpr int kFireZOrder = 100;
    static constexpr int kRaisedSymbolZOrder = 99;
    static constexpr int kDarkLayerZOrder = 98;
    static constexpr float kGenieStep = 5.f;

    static qx::Scene* scene();
    static ChristmasBaseStage* create();
    // The Christmas machine that exists, or nullptr (logged) when there is none.
    static ChristmasBaseStage* instance();
    ~ChristmasBaseStage() override;

    // The chest screen's hand-off of 29: the Christmas bonus choice over the machine, built in the frame after
    // its pictures are in.
    void dispChristmasBonusLayer() override;
    BaseStage* asStage() override { return this; }
    // The pictures of the game of a choice (99 or 100; none for another).
    static std::vector<std::string> bonusPictures(int choice);
    void removeBonusBoxedLayer(int kind) override;
    void removeBonusLayer(double win) override;
    void dispGenie() override;
    void addFireOverSymbol(qx::Ref* sender, SymbolSprite* symbol) override;

    // 99 or 100 while that game is on the machine, else kNoChoice.
    int getChristmasBonusChoice() const;
    ChristmasBonusBoxesSelectLayer* getBonusBoxesSelectLayer() const { return m_pBonusBoxesSelectLayer; }
    FlyingSantaBonusLayer* getFlyingSantaLayer() const { return m_pFlyingSantaLayer; }
    FallingGifts* getFallingGiftsLayer() const { return m_pFallingGiftsLayer; }
    qx::Node* getGenieSprite() const { return m_pGenie; }
    qx::Node* getGenieSnow() const { return m_pGenieSmoke; }

protected:
    ChristmasBaseStage();

    // Each is held (one reference) from its creation until the machine takes it off, so a layer that left
    // the screen some other way is never reached freed.
    ChristmasBonusBoxesSelectLayer* m_pBonusBoxesSelectLayer = nullptr;
    FlyingSantaBonusLayer* m_pFlyingSantaLayer = nullptr;
    FallingGifts* m_pFallingGiftsLayer = nullptr;

private:
    void removeBonusBoxesSelectLayer();
    void showChristmasBonusChoice();
};
