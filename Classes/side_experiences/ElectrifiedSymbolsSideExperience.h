#pragma once
// The tesla coil of "tesla_coil", a cascading machine that bets gems: beside the reels a tank holds one charge
// bar per bet index (14). Every collectable symbol (type 7) that lands is collected once per spin: a spark flies
// to the tank and the bar of the current bet gains a charge. Whenever the board has settled (the drop, point 2,
// and every cascade, point 3) the coil discharges: one charge strikes one random normal symbol (types 0 to 7)
// and turns it wild; a full bar (11) strikes up to ten symbols, one every half second. The wilds then take part
// in the host's evaluation and cascades like any wild.
//
// Charges run from 1 (empty; the bar still shows 1/11) to 11 (full), clamped on every change; they live in
// memory, per bet index, while the machine is open, and start at 1 each time it opens.
//
// Attaches only to the cascading host (CascadingSymbolStageWithSideExperienceEntryPoints); on any other target
// it builds nothing and answers no. Once fired it calls the host back exactly once: in the next frame when
// nothing is collected and the bar is empty, else after the end delay of its last strike (1.5 s, 1.0 s at the
// quick and turbo speeds), or 0.5 s after a strike found no normal symbol left.
//
// The host's symbol sprites are not owned; the collected and struck ones are held (retained) only for the
// spin, so a symbol that vanished in a cascade is never mistaken for the one that fell into its cell.
// Every delay is an action or a one-shot timer of this layer or of its sprites, so unregistering (which
// removes the layer with clean-up) cancels all of them.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class Animation;
class Menu;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class ElectrifiedSymbolsSideExperience : public SideExperience {
public:
    static constexpr int kBarCount = 14;
    static constexpr int kEmptyCharge = 1;
    static constexpr int kFullCharge = 11;
    static constexpr int kMaxSuperDischargeStrikes = 10;
    static constexpr int kProgressTag = 31051822;
    static constexpr int kZOrder = 6;
    // The strikable (normal) symbol types, inclusive.
    static constexpr int kFirstNormalType = 0;
    static constexpr int kLastNormalType = 7;
    static constexpr int kLightningFrames = 13;
    static constexpr int kSymbolLightningFrames = 21;
    static constexpr float kLightningDuration = 0.5f;
    static constexpr float kSymbolLightningDuration = 0.9f;
    static constexpr float kDischargeDelay = 0.3f;
    static constexpr float kSuperDischargeBuildUp = 2.5f;
    static constexpr float kSuperDischargeStep = 0.5f;
    static constexpr float kNothingToStrikeDelay = 0.5f;
    static constexpr float kBetSwitchTime = 0.2f;
    static constexpr float kTooltipShowTime = 8.f;
    static constexpr float kTooltipFadeTime = 2.f;
    static constexpr const char* kBarCompletedEvent = "BAR_COMPLETED";

    static ElectrifiedSymbolsSideExperience* create();
    // Only "tesla_coil" (exact match).
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // {7} on "tesla_coil", none elsewhere.
    static std::vector<int> getCollectableSymbolTypesForStage(const std::string& tag);

    ~ElectrifiedSymbolsSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // The settle-point routine; the point itself does not matter.
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    void setQualityForDevice();

    // ---- notifications ----
    void hideTeslaTooltip(qx::Ref* object = nullptr);
    void onSpinStarts(qx::Ref* object = nullptr);
    // The payload is a qx::Integer, the poofed cell's grid index.
    void onCascadingSymbolCollapse(qx::Ref* object);
    void onBetChanged(qx::Ref* object = nullptr);
    void onExitingMachine(qx::Ref* object = nullptr);

    // ---- the settle point ----
    // The host's window symbols of a collectable type, in grid order.
    std::vector<SymbolSprite*> getCollectableSymbols();
    // The host's window symbols of a normal type not struck yet this spin.
    std::vector<SymbolSprite*> getNormalSymbols();
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound, bool isLast);
    void discharge(float dt = 0.f);
    void superDischargeTesla();
    void electrocuteAllSymbols(float dt = 0.f);
    // One strike; false (nothing spent, the end scheduled after 0.5 s) when no normal symbol is left.
    bool electrocuteSymbol(bool endAfter);
    void fireLightningAtSymbol(SymbolSprite* symbol);
    void playChargedSymbolEffect(SymbolSprite* symbol);
    void changeSymbolToWild(SymbolSprite* symbol);
    // Calls the host back, once per fire.
    void endCurrentExperience(float dt = 0.f);

    // ---- display ----
    void updateProgressBars(bool withSparks);
    void switchBar(bool animate, bool toHigher);
    void showTeslaTooltip(qx::Ref* sender = nullptr);
    // New animations over the frames (put into the frame cache first); nullptr when no frame loads.
    qx::Animation* getLightningStrikeAnimation();
    qx::Animation* getSymbolLightningAnimation();
    // The flash over a symbol turning wild: decoded on the workers as this one joins its machine and kept while
    // it is there, as each strike shows it a moment and the cache would let it go between two.
    static std::vector<std::string> flashPictures();

    // ---- state ----
    int getCurrentBetIndex() const { return currentBetIndex; }
    // The charge of a bar; 0 for an index outside the bars (or before registration).
    int getBarCharge(int betIndex) const;
    int getCurrentCharge() const { return getBarCharge(currentBetIndex); }
    const std::vector<qx::RefPtr<SymbolSprite>>& getCollectedSymbols() const { return collectedSymbols; }
    const std::vector<qx::RefPtr<SymbolSprite>>& getElectrifiedSymbols() const { return electrifiedSymbols; }
    const std::vector<qx::Sprite*>& getBarSprites() const { return barSprites; }
    qx::Node* getPanelNode() const { return panelNode; }
    qx::Node* getBarRowNode() const { return barRowNode; }
    qx::Sprite* getTankSprite() const { return tankSprite; }
    qx::Sprite* getChargingTooltip() const { return chargingTooltip; }
    bool getIsLowQualityDevice() const { return isLowQualityDevice; }
    bool getIsTooltipShown() const { return isTooltipShown; }
    bool getIsPanelNudging() const { return isPanelNudging; }
    // Whether this one was fired and has not called the host back yet.
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    ElectrifiedSymbolsSideExperience() = default;

    void registerOnCascadingMachine();
    void initAllBars();
    // The open cascading host this one is registered with; nullptr on any other target.
    BaseStage* cascadingHost() const;
    void setCurrentCharge(int charge);
    // The picture of the machine, or its stand-in of the size the package's picture has.
    qx::Sprite* picture(const std::string& name);
    qx::ParticleSystemQuad* emitter(const std::string& name);
    qx::Animation* buildAnimation(const char* baseName, int frames, float duration);
    qx::ProgressTimer* progressOf(int bar) const;
    qx::Vec2 barRowPosition() const;

    int currentBetIndex = 0;
    std::vector<int> barCharges;
    std::vector<qx::RefPtr<SymbolSprite>> collectedSymbols;
    std::vector<qx::RefPtr<SymbolSprite>> electrifiedSymbols;
    // Children of barRowNode; not retained here.
    std::vector<qx::Sprite*> barSprites;
    // The display, all in this layer's tree (not retained here).
    qx::Node* panelNode = nullptr;
    qx::Node* barRowNode = nullptr;
    qx::Sprite* tankSprite = nullptr;
    qx::Sprite* chargingTooltip = nullptr;
    qx::Menu* tankMenu = nullptr;
    qx::ParticleSystemQuad* energyStoreEmitter = nullptr;
    qx::ParticleSystemQuad* barSparkEmitter = nullptr;
    qx::ParticleSystemQuad* coilIdleEmitter = nullptr;
    qx::ParticleSystemQuad* superDischargeEmitter = nullptr;
    bool isLowQualityDevice = false;
    bool isPanelNudging = false;
    bool isTooltipShown = false;
    bool m_bOnCascadingHost = false;
    bool m_bAwaitingEnd = false;
};
