#pragma once
// The reel stage of the guaranteed-wild machines (AppSettings::isGuaranteedWilds): every spin one of the
// middle reels (2, 3 or 4) is drawn by the odds service's wild-column ratios and lands as a whole column
// of wilds under one three-cell picture. A reel drawn twice in a row does not spin at all; the reels right
// of the column stop three cells sooner. When the column is laid and the result is final the stage posts
// "GUARANTEED_WILD_SYMBOL_RESULT_EVENT" (no payload), which the jackpot managers observe on this stage in
// place of the base's spin-end event.
//
// Reels are numbered 1 to 5 here (strip arrays 0 to 4). A strip of n cells has its result rows at n - 4
// to n - 2, n - 1 above the window; between spins positions 0 to 2 are the rows.

#include "stage/BaseStage.h"

class GuaranteedWildColumnStage : public BaseStage {
public:
    static constexpr int kWildType = 15;
    // A draw outside the middle reels (only when the server gives weight to reel 1 or 5 alone, or none at
    // all) lands here.
    static constexpr int kFallbackColumn = 4;

    static qx::Scene* scene();
    static GuaranteedWildColumnStage* create();
    SpinFlow getSpinFlow() const override { return SpinFlow::GuaranteedWildColumn; }
    bool init() override;
    ~GuaranteedWildColumnStage() override;

    void initSymbolRatesService() override;
    // Coin odds always, without the base's poll notification.
    void loadSymbolRatesFromServer() override;
    void processSpin() override;
    void processNonSpin() override;
    // Exactly the four kept cells of each middle reel are hidden, whatever the column did to its strip.
    void setHiddenReplaceScene() override;
    void processScatter(int reel) override;
    // The anticipation fire never runs along the wild column.
    void processScatterAni(int reel) override;

    // Draws wildColumn (2, 3 or 4).
    void chooseWildColumn();
    // Lays the drawn column on the fresh strips and posts the result event.
    void changeColumnToWilds();
    void changeColumn2ToWilds();
    void changeColumn3ToWilds();
    void changeColumn4ToWilds();
    // The cell becomes the symbol of the type under the three-cell wild picture.
    void changeSymbolTo3X(SymbolSprite* cell, int type);

    // Shift one reel's result down by k cells and shorten its strip by k.
    void offsetColumn3ResultSymbolsBy(int k);
    void offsetColumn4ResultSymbolsBy(int k);
    void offsetColumn5ResultSymbolsBy(int k);
    // Removes and releases the cells from..to-1 of a strip.
    void cleanupSymbolsInRange(SymbolSprite** cells, int from, int to);

    int getShownWildColumn() const { return m_nShownWildColumn; }
    int getWildColumn() const { return m_nWildColumn; }
    bool isSpinRefused() const { return m_bSpinRefused; }

protected:
    GuaranteedWildColumnStage() = default;
    void changeColumnNToWilds(int column);
    void offsetColumnResultSymbolsBy(int column, int k);
    // The column shown before the first spin: its three rows wild, the picture on the middle one.
    void layInitialColumn();

    int m_nShownWildColumn = 0;
    int m_nWildColumn = 0;
    bool m_bSpinRefused = false;
};
