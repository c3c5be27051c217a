#pragma once
// The counter of the free spins still to play, shown on the machine during a run; it also carries the
// banner of free spins the server granted (showAdminFreeSpins).

#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx

class RemaininFreeSpinLayer : public qx::Layer {
public:
    // The counter's background, decoded ahead (preloadPictures has the texture cache's worker decode it): the
    // first free spin shows it.
    static std::vector<std::string> pictures();
    static void preloadPictures();
    static RemaininFreeSpinLayer* create();
    bool init() override;
    void initLoad();
    void setRemainSpinNum(int n);
    int getRemainSpinNum() const { return m_nRemainSpins; }
    void setOpacity(unsigned char opacity);
    void showAdminFreeSpins();
    qx::LabelBMFont* getTotalBetLabel() const { return m_pTotalBetLabel; }
    // Hands the background back to the resource manager (it leaves the layer).
    void removeSceneCache();

protected:
    RemaininFreeSpinLayer() = default;

    int m_nRemainSpins = 0;
    qx::Sprite* m_pBackground = nullptr;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::LabelBMFont* m_pTotalBetLabel = nullptr;
};
