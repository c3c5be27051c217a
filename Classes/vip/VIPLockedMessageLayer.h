#pragma once
// The message a player gets on tapping the VIP lounge's tile in the lobby before reaching the level that
// opens it: the way there as a progress bar (the player's level over the unlock level), with the player's
// level on a star riding the bar, the keep-spinning button and the close button.
//
// The player (and the host's scripted player) taps either button, kKeepSpinningButtonTag or kCloseButtonTag
// (on the message, in one menu at the popup's priority): both close the message, through the lobby
// (StageSelectLayer::removeVIPLockedLayer, which gives the lobby its buttons and touches back), and ask the
// promotions manager for the offer of "closed_locked_vip_popup". The opener (Tools::dispLockedAlertViewByStage)
// puts it on the lobby at z 17 with the tag StageSelectLayer::kVIPLockedMessageTag, the frame after its
// pictures are decoded.
//
// Pictures and font are the app package's "Stage/Vip_Lounge/" ones. The level and the progress are read
// once, when it is built; an unlock level of 0 or less shows a full bar. Game thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace qx

class VIPLockedMessageLayer : public ModalLayer {
public:
    static constexpr int kKeepSpinningButtonTag = 25025028;
    static constexpr int kCloseButtonTag = 25025029;
    static constexpr const char* kClosePlacement = "closed_locked_vip_popup";
    // Where the star may ride, as fractions of the bar's width.
    static constexpr float kStarLowest = 0.15f;
    static constexpr float kStarHighest = 0.797f;

    // Counted as an open popup; nullptr when it cannot be built (without its message or its buttons the
    // player could not close it).
    static VIPLockedMessageLayer* create(int unlockLevel);
    // The pictures it shows, decoded before its opener builds it.
    static std::vector<std::string> pictures();
    ~VIPLockedMessageLayer() override;
    bool initLoad(int unlockLevel);
    // Both buttons: the lobby takes the message down, then the closing offer is asked for.
    void close(qx::Ref* sender = nullptr);

    // The player's way to the unlock level, 0 to 1 (1 for an unlock level of 0 or less).
    static float progressFor(int playerLevel, int unlockLevel);

    // The unlock level it was built for.
    int getLevel() const { return level; }
    qx::Sprite* getMessage() const { return message; }
    qx::ProgressTimer* getFillBar() const { return fillBar; }
    qx::Sprite* getStar() const { return star; }
    qx::LabelBMFont* getLevelLabel() const { return levelLabel; }
    qx::MenuItem* getKeepSpinningButton() const { return keepSpinningButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }

protected:
    // The unlock level is handed to initLoad, not kept from here.
    explicit VIPLockedMessageLayer(int) {}

private:
    int level = 0;
    qx::Sprite* message = nullptr;
    qx::Sprite* statusBar = nullptr;
    qx::ProgressTimer* fillBar = nullptr;
    qx::Sprite* star = nullptr;
    qx::LabelBMFont* levelLabel = nullptr;
    qx::MenuItem* keepSpinningButton = nullptr;
    qx::MenuItem* closeButton = nullptr;
};
