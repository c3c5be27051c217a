#pragma once
// The redemption game of the cascading machines "arcade" and "lady_claus". Every trigger symbol (type 0) that
// lands in a spin, also one a cascade drops in, is counted once: a spark flies from it to the counter in the
// corner, which shows "X<count>". When the last cascade of the spin has ended (ENTRY_POINT_ALL_CASCADES_END)
// with a count of 3 or more, the reel symbols shrink away and the light-stop game starts: every window cell
// shows a light with a random prize, a light runs round the cells until the player presses stop (the stop
// button or the board), and the prize under the stopped light times the count is paid when the player
// collects it on the summary. The host waits from the fire until the summary is collected.
//
// Points 2 and 3 count, point 4 plays or ends; every fire that does not play calls the host back after 0.5 s
// (0.3 s at the quick and turbo speeds). Attaches only to the cascading host; on another target it counts
// nothing and only ends after the delay. Nothing is persisted: the count lives for one spin.
//
// The stop acts once per game and the summary's collect pays once: a second press (the board and the stop
// button in one frame, a double tap on collect) would stop or pay again and call the host back twice.
//
// The counted symbols are held (retained) for the spin, so a symbol that vanished in a cascade is never
// mistaken for one that fell into its cell; the poof of a cell forgets its symbol, so a trigger dropping in
// there counts anew. Every delay is an action of this layer or of its children, so unregistering (which
// removes the layer with clean-up, and the stop buttons from the stage) cancels all of them.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace qx

class BaseStage;
class ModalLayer;
class SymbolSprite;

class RedemptionGameSideExperience : public SideExperience {
public:
    static constexpr int kLayerZOrder = 6;
    // While the summary is open the layer stands above the stage's bars (9), so its collect button shows.
    static constexpr int kSummaryLayerZOrder = 21;
    static constexpr int kButtonsZOrder = 15;
    static constexpr int kModalZOrder = 22;
    static constexpr int kSummaryZOrder = 27;
    static constexpr int kLightCount = 15;
    static constexpr int kMinimumCount = 3;
    static constexpr int kChaseActionTag = 1619051755;
    static constexpr int kStopPulseActionTag = 1619051756;
    // Fixed tags of the nodes a scripted player presses or looks for.
    static constexpr int kStopMenuTag = 1619051757;
    static constexpr int kStopButtonTag = 1619051758;
    static constexpr int kBoardButtonTag = 1619051759;
    static constexpr int kSummaryTag = 1619051760;
    static constexpr int kCollectButtonTag = 1619051761;
    static constexpr int kCounterTag = 1619051762;
    static constexpr int kCompletionActionTag = 1619051763;
    static constexpr int kCollectMenuPriority = -259;
    static constexpr float kChaseStep = 0.06f;
    static constexpr const char* kWinEvent = "REDEMPTION_GAME_WIN";

    // Where the game stands; the stop and the collect act only in their own state.
    enum class GameState { Idle, Opening, Chasing, Stopped, Summary, Closing };

    static RedemptionGameSideExperience* create();
    // Exact, case-sensitive match of "arcade" or "lady_claus".
    // The machine's pictures of the game (its lights, stop button, summary and collect), which come in the frames
    // of a cascade's end and of the stop: decoded on the workers and kept while on the machine.
    static std::vector<std::string> gamePictures(const std::string& theme);
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // {0} on "arcade" and "lady_claus", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // The prize value of a raw prize: below 1,000,000 down to a multiple of 1,000, below 1,000,000,000 to one
    // of 100,000, above to one of 100,000,000.
    static int64_t floorPrize(int64_t value);
    // "34K", "2.3M", "2M", "1.5B": thousands, then millions and billions with one decimal unless it is 0.
    static std::string formatPrize(int64_t value);

    ~RedemptionGameSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    // Points 2, 3 and 4.
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void setRunInSimulationMode(bool simulation) override { m_bRunInSimulationMode = simulation; }

    // Adds the layer to the running stage, builds the counter and starts observing.
    void registerOnCascadingMachine();

    // ---- notifications ----
    void onSpinStarts(qx::Ref* object = nullptr);
    // The payload is a qx::Integer, the poofed cell's grid index.
    void onCascadingSymbolCollapse(qx::Ref* object);
    void onStageTransition(qx::Ref* object = nullptr);

    // ---- counting ----
    // The host's window symbols of a trigger type, in grid order; none without the cascading host.
    std::vector<SymbolSprite*> getAffectedSymbols();
    void countSpecialSymbols();
    void addAffectedSymbolsToCount(const std::vector<SymbolSprite*>& symbols);
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound, bool isLast);
    void updateCounter();
    float getDelayForSymbolIncrementParticles();
    int getSpinSpeedState();
    bool isListenerOfCascadingMachineType() const;

    // ---- the light-stop game ----
    void playRedemption();
    // One step of the running light: the lit one goes off, the next one (14 wraps to 0) lights.
    void chaseStep();
    // (34 to 48, one draw) x the host's total bet as a whole number, floored; 0 without a host.
    int64_t getRandomPrize();
    // The stop button and the board; only while the light runs.
    void onStopClick(qx::Ref* sender = nullptr);
    void popSummary();
    // The summary's collect; pays once.
    void onCloseSummary(qx::Ref* sender = nullptr);
    qx::SpriteFrame* getLightOffTexture();
    qx::SpriteFrame* getLightOnTexture();

    // Calls the host back; endSideExperience does so once after the delay (negative counts as 0).
    void endCurrentExperience();
    void endSideExperience(float delay);

    // ---- state ----
    int getCount() const { return m_nCount; }
    int getCurrentLight() const { return m_nCurrentLight; }
    GameState getGameState() const { return m_eState; }
    const std::vector<int64_t>& getPrizeValues() const { return m_vPrizeValues; }
    const std::vector<qx::Sprite*>& getLights() const { return m_vLights; }
    const std::vector<qx::LabelBMFont*>& getPrizeLabels() const { return m_vPrizeLabels; }
    const std::vector<qx::RefPtr<SymbolSprite>>& getCountedSymbols() const { return m_vCountedSymbols; }
    qx::LabelBMFont* getCounterLabel() const { return m_pCounterLabel; }
    qx::Sprite* getCounterSprite() const { return m_pCounterSprite; }
    qx::Node* getContainer() const { return m_pContainer; }
    qx::Menu* getStopMenu() const { return m_pButtonMenu; }
    qx::Sprite* getSummary() const { return m_pSummary; }
    ModalLayer* getSummaryModalLayer() const { return m_pSummaryModal; }
    // What the last collected game paid (0 before one).
    int64_t getLastPayment() const { return m_nLastPayment; }

protected:
    RedemptionGameSideExperience() = default;

    BaseStage* cascadingHost() const;
    void removeStopMenu();
    void removeGameNodes();
    void playStageEffect(const std::string& name);
    std::string fontName(const std::string& name) const;

    int m_nCount = 0;
    int m_nCurrentLight = 0;
    int m_nChaseSteps = 0;
    int64_t m_nLastPayment = 0;
    GameState m_eState = GameState::Idle;
    bool m_bOnCascadingHost = false;
    bool m_bCompletionScheduled = false;
    std::string m_sTheme;
    std::vector<qx::RefPtr<SymbolSprite>> m_vCountedSymbols;
    std::vector<int64_t> m_vPrizeValues;
    // Children of this layer (not retained here).
    std::vector<qx::Sprite*> m_vLights;
    std::vector<qx::LabelBMFont*> m_vPrizeLabels;
    qx::RefPtr<qx::SpriteFrame> m_pLightOffFrame;
    qx::RefPtr<qx::SpriteFrame> m_pLightOnFrame;
    // In this layer's tree, or (the stop buttons' menu) in the stage's; not retained here.
    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pCounterSprite = nullptr;
    qx::LabelBMFont* m_pCounterLabel = nullptr;
    qx::Menu* m_pButtonMenu = nullptr;
    qx::MenuItem* m_pStopButton = nullptr;
    qx::MenuItem* m_pBoardButton = nullptr;
    ModalLayer* m_pSummaryModal = nullptr;
    qx::Node* m_pSummaryBackground = nullptr;
    qx::Sprite* m_pSummary = nullptr;
    qx::LabelBMFont* m_pSummaryCountLabel = nullptr;
    qx::LabelBMFont* m_pSummaryPrizeLabel = nullptr;
    qx::LabelBMFont* m_pSummaryResultLabel = nullptr;
};
