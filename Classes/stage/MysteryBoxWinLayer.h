#pragma once
// The mystery-box prize popup: the opened box ("Bg_wonMysteryBox" at (240, 160) layout units), the amount
// (at (250, 110), fitted to 43 percent of the box's width, never enlarged) and the open button at (245, 77),
// pictures of "Others/MysteryBoxScreen/". A press of the button, or a tap anywhere, asks the open stage to
// take it away (removeMysteryWinLayer()), which removes it and pays the prize; a second close is ignored, so
// the prize is paid once.

#include "stage/MysteryBoxPopup.h"

namespace qx {
class LabelBMFont;
}  // namespace qx

class MysteryBoxWinLayer : public MysteryBoxPopup {
public:
    static MysteryBoxWinLayer* create();
    // Shows the amount with thousands separators and keeps it. A double: coin prizes pass 2^24, where a float
    // would show 123,456,789 as 123,456,792.
    void setLabel(double prize);
    double getLabel() const { return m_dPrize; }

    qx::LabelBMFont* getAmountLabel() const { return m_pAmountLabel; }

protected:
    MysteryBoxWinLayer() : MysteryBoxPopup("MysteryBoxWinLayer", kPrizeBackground) {}
    void initLoad() override;
    void takeAway(BaseStage* stage) override;

    qx::LabelBMFont* m_pAmountLabel = nullptr;
    double m_dPrize = 0.0;
};
