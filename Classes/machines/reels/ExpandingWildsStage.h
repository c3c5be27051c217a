#pragma once
// The reel stage of the expanding-wild machines (AppSettings::isExpandingWilds): when the reels stop with
// one or two wilds on reel 2, 3 or 4 and no special symbol (scatter, bonus, jackpot, mystery box) on that
// reel, the reel's wilds are animated and the whole reel turns into one tall wild before the result is
// evaluated. Reels 1 and 5 never show wilds. "japan" has its own smoke, flash and sword; every other machine
// plays the timing and sounds of "ladybug" and "texas".
//
// The result changes after the base has posted its spin events, so the stage posts its own:
// "EXPANDING_WILD_STAGE_PROCESS_SPIN_END_EVENT" when the strips are final and
// "EXPANDING_WILD_STAGE_PROCESS_STOP_SPIN_START_EVENT" at every stop processing (twice on an expanding
// spin: at the stop and after the expansion). No payload.
//
// Reels are 0 to 4 here. A strip of n cells has its result rows at n - 4 to n - 2 while it is laid; after
// the stop getSymbolAtRow(row, reel) is the cell of row 0 (bottom) to 2.

#include <string>

#include "stage/BaseStage.h"

namespace qx {
class Sprite;
}  // namespace qx

class ExpandingWildsStage : public BaseStage {
public:
    static constexpr int kWildType = 15;
    static constexpr const char* kSpinEndEvent = SpinFlowEvents::kExpandingWildsSpinEnd;
    static constexpr const char* kStopSpinStartEvent = SpinFlowEvents::kExpandingWildsStopSpinStart;
    // The clipping frames of the smoke carry this tag; the next spin takes them off the stage.
    static constexpr int kClipFrameTag = 0x45585057;

    static qx::Scene* scene();
    static ExpandingWildsStage* create();
    SpinFlow getSpinFlow() const override { return SpinFlow::ExpandingWilds; }
    bool init() override;
    ~ExpandingWildsStage() override;
    void stageCleanup() override;
    void removeSceneCache() override;
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    bool isScatterSoundPlaying() override;
    void initSymbolRatesService() override;
    void dispBonusBoxedLayer() override;
    void processGenie() override {}
    void processSpin() override;
    void processStopSpin() override;
    // The cell at strip position `row` of the reel (any position of the strip); nothing off the reels.
    SymbolSprite* getSymbolAtRow(int row, int reel) override;
    void animateAllWinningLinesOnWin() override;
    virtual bool isNeedToPlayBackgroundMusicFromStart();

    void preloadAnimations();
    void dispExpandingWilds();
    void expandWildsOnColumn(int reel);
    void removeExpandingWilds();
    // The wilds of cells 4 (n - 4 with resultOnly) to n - 2 become symbols drawn outside types 11 to 15.
    void removeWildsFromColumn(int reel, bool resultOnly);
    void removeWildsFromSpecialColumn(int reel);
    int symbolInColumnBeforeSpin(int reel, int type);
    int wildsInColumnBeforeSpin(int reel) { return symbolInColumnBeforeSpin(reel, kWildType); }
    int specialSymbolsInColumnBeforeSpin(int reel);
    int getNumberOfRowsForColumn(int reel);
    void processExpandingWilds();
    void playStageEffect(const std::string& name);

    // The steps of an expansion.
    void animateWildSymbol(SymbolSprite* cell);
    void aminationExpansion(int reel);
    void reorderSymbolsOnColumnBeforeExpansion(int reel);
    void changeSymbolsToExpandedWild(int reel);
    void animateFinalTallSymbol(int reel);

    bool isExpandingWilds() const { return m_bExpandingWilds; }
    unsigned int getAmbientEffectId() const { return m_nAmbientEffectId; }

protected:
    ExpandingWildsStage() = default;
    bool isJapan() const { return m_sThemeTag == "japan"; }
    // The reel triggers: one or two wilds and no special symbol in its stopped result.
    bool reelTriggers(int reel);
    // The frame names of a family: "smallwild_%d" and "bigwild_%d" by their image paths, the expansion by
    // its short name.
    std::string smallWildFrameName(int frame);
    std::string bigWildFrameName(int frame);
    std::string expansionFrameName(int frame);
    // A sprite of the family's first frame, or a stand-in without the machine's art; a child of the middle
    // result cell's picture at the layout point "bigWildAnimation" plus the offset.
    qx::Sprite* addWildAnimationSprite(int reel, const std::string& firstFrame, float offsetX);
    void stopAmbientEffect();

    unsigned int m_nAmbientEffectId = 0;
    bool m_bExpandingWilds = false;
};
