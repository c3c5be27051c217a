#pragma once
// The popup that announces the free spins a spin won. A touch anywhere, the start button or close() closes
// it, once: the registered responder is told, or else the machine it was added to (removeFreeSpinWonLayer).

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class FreeSpinWonLayer : public ModalLayer {
public:
    // Its pictures and its font's pages, for a machine to decode ahead when it loads so that the frame that
    // opens it finds them; preloadPictures has the texture cache's worker decode them.
    static std::vector<std::string> pictures();
    static void preloadPictures();
    static FreeSpinWonLayer* create();
    bool init() override;
    void initLoad();
    // The label shows the count; m_nFreeSpins = count.
    void setLabel(int count);
    // m_nFreeSpins = max(0, m_nFreeSpins + delta), shown.
    void addFreeSpins(int delta);
    int getFreeSpins() const { return m_nFreeSpins; }
    void show();
    void onClose(qx::Ref* sender = nullptr);
    void close();
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    void removeSceneCache() {}
    bool isClosed() const { return m_bClosed; }

protected:
    FreeSpinWonLayer() = default;
    // The three machines with pictures of their own, and the pictures of the theme's popup.
    static bool hasOwnArt(const std::string& theme);
    static void pictureNames(const std::string& theme, std::string& background, std::string& normal,
                             std::string& pressed);

    int m_nFreeSpins = 0;
    qx::Sprite* m_pBackground = nullptr;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::MenuItem* m_pStartButton = nullptr;
    qx::Menu* m_pMenu = nullptr;
    bool m_bClosed = false;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
};
