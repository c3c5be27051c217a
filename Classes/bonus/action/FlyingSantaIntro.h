#pragma once
// The help screen of the flying-Santa bonus: a popup over the game (so touches do not reach Santa) with its
// help picture and a go button (tag FlyingSantaBonusLayer::kStartButtonTag, in a menu at -259). The button
// removes the popup and starts the game under it.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class FlyingSantaIntro : public ModalLayer {
public:
    static FlyingSantaIntro* create();
    // The help picture and the go button's.
    static std::vector<std::string> pictures();
    ~FlyingSantaIntro() override;
    bool init() override;
    void onStart(qx::Ref* sender);
    qx::MenuItem* getStartButton() const { return m_pStartButton; }

protected:
    FlyingSantaIntro() = default;

    qx::Sprite* m_pHelp = nullptr;
    qx::MenuItem* m_pStartButton = nullptr;
};
