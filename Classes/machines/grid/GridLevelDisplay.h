#pragma once
// The level nodes of a grid machine's screen and what the level-up hangs under them: the level progress
// label and bar with its particle, the level-up tooltip with its expand button and maximised marker, and the
// machine-unlocked tooltip. Each grid machine owns one; the nodes stay children of the machine.
//
// How a player uses the tooltip: it grows in under the level label, stays 4 s and shrinks away; on a coin
// machine its expand button (GridMachineRewards::kLevelUpExpandButtonTag) switches between the tooltip and
// the full level-up popup for the next level-ups. Game thread only.

#include <cstddef>
#include <functional>
#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class GridLevelDisplay {
public:
    // How a machine's tooltip looks and behaves.
    struct TooltipLook {
        bool big = false;
        int unlockBet = 0;
        // The bonus fitted into 0.285 of the width, else at scale 0.7.
        bool fitBonus = false;
        // The expand button is shown only when coins are bet.
        bool coins = true;
        // The maximised marker is made hidden with each tooltip (else the switch makes and removes it).
        bool markerWithEachTooltip = false;
        // The expand button goes off before the tooltip shrinks (else once it has gone).
        bool disableBeforeShrink = false;
        int zOrder = 0;
    };

    void setNodes(qx::Node* topBar, qx::LabelBMFont* levelLabel, qx::LabelBMFont* progressLabel, qx::ProgressTimer* bar,
                  qx::ParticleSystemQuad* particle);
    qx::LabelBMFont* getLevelLabel() const { return m_pLevelLabel; }

    // The progress label (the percent of the need the experience reaches) and the bar moved to the fraction.
    void showProgressText(float experience, float needed);
    void showProgress(double fraction);
    void stopParticle();

    // A new tooltip on the machine (one shown before goes); when it has gone, ended gets the point it hung
    // from.
    void showTooltip(qx::Node* machine, int level, double bonus, const TooltipLook& look, qx::Ref* target,
                     qx::SEL_MenuHandler toggle, const std::function<void(const qx::Vec2&)>& ended);
    // The player's choice (the tooltip or the full popup) switches and is stored; the marker shows while the
    // full popup is chosen.
    void switchChoice();
    qx::Sprite* getTooltip() const { return m_pTooltip; }
    qx::Sprite* getMaximizedMarker() const { return m_pMaximizedMarker; }

    // The machine-unlocked tooltip hanging from the point; its close calls closed on target.
    void showThemeUnlocked(qx::Node* machine, const qx::Vec2& point, int zOrder, qx::Ref* target,
                           qx::SEL_CallFunc closed);
    void closeThemeUnlocked();
    qx::Node* getThemeUnlocked() const { return m_pThemeUnlocked.get(); }

private:
    void forgetTooltip();
    // The maximised marker at the top of the tooltip.
    void addMarker();

    qx::Node* m_pTopBar = nullptr;
    qx::LabelBMFont* m_pLevelLabel = nullptr;
    qx::LabelBMFont* m_pProgressLabel = nullptr;
    qx::ProgressTimer* m_pBar = nullptr;
    qx::ParticleSystemQuad* m_pParticle = nullptr;
    qx::Sprite* m_pTooltip = nullptr;
    qx::Sprite* m_pMaximizedMarker = nullptr;
    qx::MenuItem* m_pExpandButton = nullptr;
    bool m_bMarkerWithEachTooltip = false;
    qx::RefPtr<qx::Node> m_pThemeUnlocked;
};
