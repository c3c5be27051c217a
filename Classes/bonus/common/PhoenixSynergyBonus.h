#pragma once
// The phoenix pick bonus of "phoenix_synergy", opened by the machine's side bar with the base prize the bar
// built up (no bonus number, no responder). Twelve covers in three rows of four hide phoenixes of three colours
// (each blue 3/8, golden 1/8, purple 1/2, then shuffled); a tap lifts one (taps at most one per kTapSpacing)
// and its colour flies to one of the four bullets of that colour's icon. The fourth of a colour wins: its
// multiplier (blue 10, golden 20, purple 5) times the base prize, shown 2.5 s later in a popup that counts up
// over 4 s. Collect during the count-up shows the whole win; the next collect fades the bonus out over 0.8 s,
// posts kEndedEvent once with "prize" (a qx::Double, uncapped) and "multiplier" (a qx::Integer), and the bonus
// removes itself. It pays nothing itself: the bar observes the notification and pays. The promotion display the
// bonus base switched off goes back on when the bonus ends (it never goes through Bonus::onClose).
//
// A base prize that is not an amount from 0 to kMaxBasePrize is refused: createWithBasePrize gives nullptr.
// Every draw goes through RandomSource. Pictures, particles and sounds are the phoenix machine's; the win
// popup's are the open machine's (the same one: the bar exists only there).

#include <array>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class Array;
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class PhoenixSynergyBonus : public Bonus {
public:
    static constexpr const char* kEndedEvent = "NOTIFICATION_PHOENIX_SYNGERY_BONUS_ENDED";
    static constexpr const char* kStageTag = "phoenix_synergy";
    static constexpr int kCells = 12;
    static constexpr int kColumns = 4;
    static constexpr int kTypes = 3;
    static constexpr int kToWin = 4;
    static constexpr int kIconTagBase = 1703011000;
    static constexpr int kBulletTagBase = 1703011700;
    static constexpr int kTitleTag = 1703011702;
    // For a scripted player (tap-node): cover n is kCoverTagBase + n.
    static constexpr int kCoverTagBase = 1703011800;
    static constexpr int kGoButtonTag = 1703011820;
    static constexpr int kCollectButtonTag = 1703011821;
    static constexpr float kTapSpacing = 0.1f;
    static constexpr float kWinPopupDelay = 2.5f;
    static constexpr int kCountUpSteps = 80;
    static constexpr float kCountUpStepTime = 0.05f;
    static constexpr float kFadeOutTime = 0.8f;
    // The largest whole amount a double holds exactly, over the largest multiplier: every prize it pays is exact.
    static constexpr double kMaxBasePrize = 9007199254740992.0 / 20.0;

    // Autoreleased; nullptr (logged) when the base prize is refused.
    static PhoenixSynergyBonus* createWithBasePrize(double basePrize);
    // What the bonus shows, its board and title as it opens and its win popup at the end: for the opener to have
    // them decoded ahead.
    static std::vector<std::string> pictures();
    bool initWithBasePrize(double basePrize);
    ~PhoenixSynergyBonus() override;

    // 10 for blue (0), 20 for golden (1), 5 for any other type.
    static int multiplierOfType(int type);
    static const char* colourOfType(int type);

    void onGoPressed(qx::Ref* sender = nullptr);
    void onPhoenixPressed(qx::Ref* item);
    void fillEmptyBullet(qx::Node* bullet);
    void onUserWonWithWinningPhoenixType(int type);
    void openWinPopupWithWinType(int type);
    void onCollect(qx::Ref* sender = nullptr);

    // ---- state, for the side bar and tests ----------------------------------------------------------------
    double getBasePrize() const { return m_dBasePrize; }
    // Set when the win popup opens (0 before).
    int getMultiplier() const { return m_nMultiplier; }
    double getPrize() const { return m_dWin; }
    bool isCollected() const { return m_bCollected; }
    bool isCountUpDone() const { return m_bCountUpDone; }
    bool isWinPopupOpen() const { return m_pWinScreen != nullptr; }
    // The type under each cell, by cell index (row x 4 + column).
    const std::array<int, kCells>& getPhoenixTypes() const { return m_types; }
    int getFoundOfType(int type) const { return type >= 0 && type < kTypes ? m_foundByType[type] : 0; }
    qx::MenuItem* getCover(int cell) const { return cell >= 0 && cell < kCells ? m_covers[cell] : nullptr; }
    qx::Menu* getPhoenixMenu() const { return m_pPhoenixMenu; }
    qx::Node* getIcon(int type) const;
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::MenuItem* getGoButton() const { return m_pGoButton; }
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }

protected:
    PhoenixSynergyBonus();

    void initScene();
    void initInfoScreen();
    void initSounds();
    void startBgMusic();
    void getPhoenixesTypes();
    void getPhoenixesTypesByDefinitionArray(const std::array<int, kTypes>& counts);
    void showCountUpStep();
    void endBonus();
    std::string winText(double value) const;

    int m_nCountUpStep = 0;
    qx::Size m_sizeWin;
    ModalLayer* m_pBackdropLayer = nullptr;
    qx::Menu* m_pPhoenixMenu = nullptr;
    qx::Sprite* m_pWinScreen = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    double m_dBasePrize = 0.0;
    double m_dWin = 0.0;
    int m_nMultiplier = 0;
    bool m_bCollected = false;
    bool m_bCountUpDone = false;
    bool m_bTapsArmed = false;
    bool m_bWon = false;
    // Retained; the twelve phoenix sprites, by cell index.
    qx::Array* m_pPhoenixSprites = nullptr;
    std::array<int, kTypes> m_foundByType{};
    std::array<qx::Vec2, kTypes> m_collectionPositions{};
    std::array<int, kCells> m_types{};
    std::array<qx::MenuItem*, kCells> m_covers{};
    qx::MenuItem* m_pGoButton = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
};
