#pragma once
// The start popup of the Egyptian match: the machine's popup picture at the window centre with its OK button
// (tag kOkButtonTag), which takes the popup away and starts the game under it. While it is up it takes
// every touch, so the grid below stays shut.

#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EgyptMatchBonusIntro : public BonusGameLayer {
public:
    static constexpr int kOkButtonTag = 311710201;

    static EgyptMatchBonusIntro* create();
    // The pictures of the popup and its OK button, as the machine names them.
    static std::vector<std::string> pictureNames();
    bool init() override;
    ~EgyptMatchBonusIntro() override;

    void onStart(qx::Ref* sender = nullptr);
    void removeSceneCache();

    qx::MenuItem* getOkButton() const { return okItem; }
    qx::Sprite* getPopup() const { return popup; }

protected:
    EgyptMatchBonusIntro() = default;

    qx::Sprite* popup = nullptr;
    qx::MenuItem* okItem = nullptr;
};
