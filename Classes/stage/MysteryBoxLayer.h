#pragma once
// The mystery box to open, shown by the stage for a mystery-box win: the closed box ("Bg_openMysteryBox" at
// (240, 160) layout units) with its open button at (245, 77), pictures of "Others/MysteryBoxScreen/". A press
// of the button, or a tap anywhere on the popup, asks the open stage to take it away
// (removeMysteryLayer()), which removes it and shows the prize; only the first counts. The popup removes
// nothing itself.

#include "stage/MysteryBoxPopup.h"

class MysteryBoxLayer : public MysteryBoxPopup {
public:
    static MysteryBoxLayer* create();
    void onExit() override;

protected:
    MysteryBoxLayer() : MysteryBoxPopup("MysteryBoxLayer", kBoxBackground) {}
    void takeAway(BaseStage* stage) override;
};
