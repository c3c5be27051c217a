#pragma once
// The short popup that celebrates a currency gain: the coin (or gem, or black-diamond) panel comes up, its
// number counts from the old balance to the new one while currency flies in from where the reward came
// from and particles burst around it; then the popup closes itself, calls its owner back once and removes
// itself.
//
// Counting: every 0.1 s the shown coins close 1/duration of their remaining gap (the seconds serve as a
// plain divisor), gems and black diamonds move by that share rounded towards plus infinity. The popup
// closes when every shown value has reached its target, or when the duration has passed, whichever comes
// first; closing shows the exact final coins. The callback runs exactly once, after the closing animation
// and just before the removal.
//
// The popup holds its parent and its callback target while it is up; leaving the scene with clean-up (its
// own removal, or its screen's) ends both holds and cancels a call not yet made. Game thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class LayerColor;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class BalanceTool : public ModalLayer {
public:
    enum Options : unsigned int {
        OPEN_ANIMATION = 0x1,
        CLOSE_ANIMATION = 0x2,
        COIN_PARTICLES = 0x4,
        LIGHT_PARTICLES = 0x8,
        HAZE_PARTICLES = 0x10,
        PULSE_BEFORE_CLOSE = 0x20,
        SHOW_SOUND = 0x40,
        DIM_SCREEN = 0x80,
        COIN_FLIGHT = 0x100,
        GEM_MODE = 0x200,
        GEM_PARTICLES = 0x400,
        BLACK_DIAMOND_MODE = 0x800,
        BLACK_DIAMOND_PARTICLES = 0x1000,
        ALL_OPTIONS = 0x1FFF,
    };
    static constexpr int kSceneZOrder = 1001;
    static constexpr float kTickInterval = 0.1f;
    // At most this many gems or black diamonds fly in.
    static constexpr long long kMaxJewelFlights = 20;

    // The parent is the first child of the running scene; nothing when there is none.
    static BalanceTool* showAsChildOfCurrentSceneWithPosition(qx::Vec2 panelPoint, qx::Vec2 sourcePoint, float duration,
                                                              double coinsBefore, double coinsAfter,
                                                              long long gemsBefore, long long gemsAfter,
                                                              long long blackDiamondsBefore,
                                                              long long blackDiamondsAfter, unsigned int options,
                                                              qx::Node* target, qx::SEL_CallFunc selector);
    static BalanceTool* showAsChildOfNode(qx::Node* parent, qx::Vec2 panelPoint, qx::Vec2 sourcePoint, float duration,
                                          double coinsBefore, double coinsAfter, long long gemsBefore,
                                          long long gemsAfter, long long blackDiamondsBefore,
                                          long long blackDiamondsAfter, unsigned int options, qx::Node* target,
                                          qx::SEL_CallFunc selector);
    static BalanceTool* showAsChildOfNode(qx::Node* parent, int zOrder, qx::Vec2 panelPoint, qx::Vec2 sourcePoint,
                                          float duration, double coinsBefore, double coinsAfter, long long gemsBefore,
                                          long long gemsAfter, long long blackDiamondsBefore,
                                          long long blackDiamondsAfter, unsigned int options, qx::Node* target,
                                          qx::SEL_CallFunc selector);
    // Built but not added anywhere: show() adds it to its parent. Nothing when it cannot be built.
    static BalanceTool* createAsChildOfNode(qx::Node* parent, qx::Vec2 panelPoint, qx::Vec2 sourcePoint, float duration,
                                            double coinsBefore, double coinsAfter, long long gemsBefore,
                                            long long gemsAfter, long long blackDiamondsBefore,
                                            long long blackDiamondsAfter, unsigned int options, qx::Node* target,
                                            qx::SEL_CallFunc selector);
    bool initAsChildOfNode(qx::Node* parent, qx::Vec2 panelPoint, qx::Vec2 sourcePoint, float duration,
                           double coinsBefore, double coinsAfter, long long gemsBefore, long long gemsAfter,
                           long long blackDiamondsBefore, long long blackDiamondsAfter, unsigned int options,
                           qx::Node* target, qx::SEL_CallFunc selector);
    void show();
    void show(int zOrder);
    // The pictures the popup shows in any of its modes (its panels and what flies into them), its number's font
    // page apart (its font file, `font()`). The popup comes at collects on every screen, from openers in most
    // folders, and each one holds them and its font's pages decoded for the next as it goes (cleanup), whatever
    // screens come and purge between; the launch and the lobby have them decoded for the first.
    static std::vector<std::string> pictures();
    static std::string font();
    // Holds them and the font's pages decoded for the next popup, from now on (a popup's end, the lobby's entry).
    static void holdPicturesForTheNextPopup();

    void initLoad();
    void updateLabels();
    void startShowing();
    void startEmitters();
    void update(float dt) override;
    void shootCoinsAtBalance(int count);
    void startClosing();
    void close();
    void cleanup() override;

    unsigned int getOptions() const { return options; }
    double getShownCoins() const { return shownCoins; }
    long long getShownGems() const { return shownGems; }
    long long getShownBlackDiamonds() const { return shownBlackDiamonds; }
    qx::Node* getPanelGroup() const { return panelGroup; }
    qx::LabelBMFont* getCoinLabel() const { return coinLabel; }
    qx::LabelBMFont* getGemLabel() const { return gemLabel; }
    qx::LabelBMFont* getBlackDiamondLabel() const { return blackDiamondLabel; }
    qx::Sprite* getCoinPanel() const { return coinPanel; }
    qx::Sprite* getGemPanel() const { return gemPanel; }
    qx::Sprite* getBlackDiamondPanel() const { return blackDiamondPanel; }
    qx::LayerColor* getDimOverlay() const { return dimOverlay; }
    bool isClosed() const { return closed; }

    ~BalanceTool() override;

protected:
    BalanceTool() = default;

private:
    static void _shootCoinsAtBalanceCleanup(qx::Node* sprite);
    void _closeCleanup();
    void callBackAndRemove();
    bool has(unsigned int option) const { return (options & option) != 0; }

    qx::Sprite* coinPanel = nullptr;
    qx::LabelBMFont* coinLabel = nullptr;
    qx::Sprite* gemPanel = nullptr;
    qx::LabelBMFont* gemLabel = nullptr;
    qx::Sprite* blackDiamondPanel = nullptr;
    qx::LabelBMFont* blackDiamondLabel = nullptr;
    qx::Node* parentNode = nullptr;
    double coinsBefore = 0.0;
    double coinsAfter = 0.0;
    long long gemsBefore = 0;
    long long gemsAfter = 0;
    long long blackDiamondsAfter = 0;
    double shownCoins = 0.0;
    long long shownGems = 0;
    long long shownBlackDiamonds = 0;
    bool closed = false;
    bool shot = false;
    qx::Vec2 panelPoint;
    qx::Vec2 sourcePoint;
    float duration = 0.f;
    qx::ParticleSystemQuad* hazeEmitter = nullptr;
    qx::ParticleSystemQuad* currencyEmitter = nullptr;
    qx::ParticleSystemQuad* lightsEmitter = nullptr;
    qx::Node* callbackTarget = nullptr;
    qx::SEL_CallFunc callbackSelector = nullptr;
    qx::LayerColor* dimOverlay = nullptr;
    qx::Node* panelGroup = nullptr;
    unsigned int options = 0;
};
