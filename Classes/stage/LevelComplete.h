#pragma once
// The level-up popup: the level reached, its bonus and, when the level opens a higher bet, the new maximum
// bet. Closing it (close or collect, once) tells the registered responder, or else the machine it was added
// to (removeLevelComplete, which pays the bonus). When the level unlocks a machine the close first shows
// the machine-unlocked popup inside this one (at level 250 the VIP celebration instead); that layer's own
// close then reaches the responder or the machine.

#include <string>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class LevelComplete : public ModalLayer {
public:
    static constexpr int kInnerLayerTag = 1609221530;
    static constexpr int kShadeTag = 1609221531;
    static constexpr int kBackgroundTag = 1609221532;
    static constexpr int kLevelNumberLabelTag = 1609221533;
    static constexpr int kBonusSpriteTag = 1609221534;
    static constexpr int kRewardSpriteTag = 1609221535;
    static constexpr int kRewardLabelTag = 1609221536;
    static constexpr int kMaxBetSpriteTag = 1609221537;
    static constexpr int kMaxBetLabelTag = 1609221538;
    static constexpr int kCloseButtonTag = 1609221539;
    static constexpr int kCollectButtonTag = 1609221540;
    static constexpr int kMinimizedCheckboxTag = 1609221541;
    static constexpr int kMenuTag = 1609221544;

    static LevelComplete* create();
    // Has the texture cache's worker decode the popup's pictures and fonts ahead (a machine asks on entry),
    // so that the spin's end that levels up only builds nodes.
    static void preloadPictures();
    bool init() override;
    ~LevelComplete() override;
    void initLoad();

    // The level g_nLevel unlocks a machine: at level 15 always (but on "video_poker", where the catalogue
    // decides), otherwise the first catalogue machine of that unlock level not already bought with gems.
    static bool didUnlockedThemes();

    void setLevelUpBonus(const std::string& text);
    void setUnlockBet(const std::string& text);
    void setLevelString(int level);
    void unlockSpriteVisible(bool visible);
    void setShouldAllowToOpenTheme(bool allow) { m_bAllowToOpenTheme = allow; }
    bool shouldAllowToOpenTheme() const { return m_bAllowToOpenTheme; }
    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    void onClose(qx::Ref* sender = nullptr);
    void dispThemeUnlockedLayer();
    void toggleShowMinimizedLevelup(qx::Ref* sender = nullptr);
    void refreshShowMinimizedLevelupCheckboxV();
    void removeSceneCache();

    bool hasUnlockedTheme() const { return m_bHasUnlockedTheme; }
    bool isClosed() const { return m_bClosed; }
    qx::LabelBMFont* getLevelNumberLabel() const { return m_pLevelNumberLabel; }
    qx::LabelBMFont* getRewardLabel() const { return m_pRewardLabel; }
    qx::LabelBMFont* getMaxBetLabel() const { return m_pMaxBetLabel; }
    qx::Sprite* getMaxBetSprite() const { return m_pMaxBetSprite; }
    qx::Node* getThemeUnlockedLayer() const { return m_pThemeUnlockedLayer; }
    // The scale a label of that text length gets (the tables of the three labels).
    static float rewardLabelScale(size_t length);
    static float unlockBetLabelScale(size_t length);
    static float levelLabelScale(size_t length);

    // The level whose unlock is the VIP celebration rather than the machine-unlocked popup.
    static constexpr int kVipLevelUpLevel = 250;

protected:
    LevelComplete() = default;
    // The stage this popup was added to; nullptr when it is on no machine.
    class BaseStage* parentStage() const;

    qx::Size m_sizeWindow;
    bool m_bHasUnlockedTheme = false;
    bool m_bAllowToOpenTheme = false;
    bool m_bClosed = false;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
    ModalLayer* m_pInnerLayer = nullptr;
    qx::Sprite* m_pBackground = nullptr;
    qx::LabelBMFont* m_pLevelNumberLabel = nullptr;
    qx::LabelBMFont* m_pRewardLabel = nullptr;
    qx::LabelBMFont* m_pMaxBetLabel = nullptr;
    qx::Sprite* m_pBonusSprite = nullptr;
    qx::Sprite* m_pRewardSprite = nullptr;
    qx::Sprite* m_pMaxBetSprite = nullptr;
    qx::MenuItem* m_pCloseButton = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::MenuItem* m_pMinimizedCheckbox = nullptr;
    qx::Node* m_pThemeUnlockedLayer = nullptr;
    // The VIP celebration's pictures, held from the level-250 popup on, so its close opens the celebration
    // and its flashes without decoding them in their frames.
    qx::PicturesAhead m_vipLevelUpPictures;
};
