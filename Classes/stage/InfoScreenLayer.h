#pragma once
// The machine's paytable: fixed panels for the special symbols (jackpot, mystery box, scatter, wild, bonus)
// and, in a band at the top, the normal symbols with their pays, three to a page, paged left and right.
//
// The stage opens it (openInfoScreen) and closes it (removeSymbolLayer); the exit button asks the stage.
// Page p of the band is drawn p page widths to the right inside its own layer, and every page layer moves
// to x = -(current page x page width), so the current page is the one in view. A page turn takes 0.3 s;
// a press before the last turn has arrived, or within 0.35 s of it, is ignored.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Layer;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class BaseStage;

class InfoScreenLayer : public ModalLayer {
public:
    static constexpr int kMaxPages = 10;
    static constexpr float kPageTurnDuration = 0.3f;
    static constexpr float kPageTurnLock = 0.35f;

    // Autoreleased; nullptr when the popup cannot be initialised. The stage is not retained: it owns this
    // screen and removes it before it goes.
    static InfoScreenLayer* create(BaseStage* stage);
    // The pictures the screen of the stage is built with, for its opener to have decoded first.
    static std::vector<std::string> pictures(BaseStage* stage);
    using ModalLayer::init;
    bool init(BaseStage* stage);
    ~InfoScreenLayer() override;

    void onLeft(qx::Ref* sender = nullptr);
    void onRight(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void onLeftCallBlock() { m_bReady = true; }
    void onRightCallBlock() { m_bReady = true; }

    // A machine's own wild (the tall-wilds machine): the new panel and symbol take the places of the old,
    // which leave the screen. Either may be nullptr (that one stays as it is).
    void setWildInfo(qx::Sprite* symbol, qx::Sprite* panel);
    // The band built again with the same counts, at the current page.
    void replaceSymbolsProcess();
    // The name of the first entry of the stage's symbol table of that type; "" when there is none.
    std::string returnSymbolName(int type);
    void setBtnState(bool visible);
    // The 13 sprites and 3 buttons back to the resource cache (the destructor does it too).
    void removeSceneCache();

    int getCurrentPage() const { return m_nCurrentPage; }
    int getPageCount() const { return m_nPageCount; }
    int getSymbolsOnPages() const { return m_nSymbolsOnPages; }
    bool isMoving() const { return m_bMoving; }
    bool isReady() const { return m_bReady; }
    qx::Layer* getPage(int index) const;
    qx::Sprite* getJackpotPanel() const { return m_pJackpotPanel; }
    qx::Sprite* getJackpotSymbol() const { return m_pJackpotSymbol; }
    qx::Sprite* getWildPanel() const { return m_pWildPanel; }
    qx::Sprite* getWildSymbol() const { return m_pWildSymbol; }
    qx::MenuItem* getExitButton() const { return m_pExitButton; }
    qx::MenuItem* getLeftButton() const { return m_pLeftButton; }
    qx::MenuItem* getRightButton() const { return m_pRightButton; }

protected:
    InfoScreenLayer() = default;

    void initLoad();
    void loadScrollLayer();
    void onDisp(int index);
    void turnTo(int page);
    // A symbol's picture from the machine's folder or the shared one; nullptr when it does not load.
    qx::Sprite* symbolSprite(int type);
    static std::string symbolName(BaseStage* stage, int type);
    // The picture file of the stage's symbol of that type; "" when the stage has none.
    static std::string symbolFile(BaseStage* stage, int type);

    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pTopBand = nullptr;
    qx::Sprite* m_pTitle = nullptr;
    qx::Sprite* m_pJackpotPanel = nullptr;
    qx::Sprite* m_pMysteryPanel = nullptr;
    qx::Sprite* m_pScatterPanel = nullptr;
    qx::Sprite* m_pWildPanel = nullptr;
    qx::Sprite* m_pBonusPanel = nullptr;
    qx::Sprite* m_pJackpotSymbol = nullptr;
    qx::Sprite* m_pMysterySymbol = nullptr;
    qx::Sprite* m_pScatterSymbol = nullptr;
    qx::Sprite* m_pWildSymbol = nullptr;
    qx::Sprite* m_pBonusSymbol = nullptr;
    qx::MenuItem* m_pLeftButton = nullptr;
    qx::MenuItem* m_pRightButton = nullptr;
    qx::MenuItem* m_pExitButton = nullptr;
    int m_nCurrentPage = 0;
    int m_nSymbolsOnPages = 0;
    int m_nPageCount = 0;
    bool m_bMoving = false;
    bool m_bReady = true;
    int m_nPageWidth = 0;
    BaseStage* m_pStage = nullptr;
    qx::Layer* m_pPages[kMaxPages] = {};
};
