#pragma once
// The Easter board machine ("easter"): the dice-and-pawn board of GameBoardWithoutCollectionStage with a
// bunny for the pawn, Easter pictures and sounds, its own ring layout and an egg hunt on the reels.
//
// In a spin without a die an egg may show over a visible symbol: one in N spins (N the chance of the egg
// to be found next, 40 for "casino" up to 200), never once the hunt's collection "easterThemesWon" is
// complete. The egg changes no win. When the reels stop, the egg is recorded at once (leaving the machine
// keeps it) and the spin is held: the egg flies to the centre, then the egg-found popup, then the gallery
// (or, for the tenth egg, the completed-hunt popup) follow, and only when the last of them calls back is the
// spin evaluated, paid and ended, once; then the next egg is loaded.
//
// Board prizes are reckoned in double precision, the goal prize from the line bet of the moment the bunny
// reaches the start tile. No move report is sent on this board.
//
// The class is split over files:
//   GameBoardStage.cpp       the BaseStage steps it changes, the bunny and its board
//   GameBoardStageEggs.cpp   the egg hunt: the egg on the reels, its flight, popups and gallery
//   GameBoardStageTable.cpp  the Easter board's dealing weights, tile pictures and ring layout

#include <string>

#include "base/Ref.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class EasterEggCollectedScreen;
class EasterEggGallery;

class GameBoardStage : public GameBoardWithoutCollectionStage {
public:
    static constexpr const char* kHuntCollection = "easterThemesWon";
    static constexpr int kEggZOrder = 28;
    // The Easter board's dealing weights by code, kept apart from the bat's though equal to them.
    static const int easterTileProbabilities[kTileCodeCount];

    static qx::Scene* scene();
    static GameBoardStage* create();
    bool init() override;
    ~GameBoardStage() override;

    // ---- the BaseStage steps it changes (GameBoardStage.cpp) -----------------------------------------
    void processSpin() override;
    // Holds the stop of a spin that won an egg until the egg screens call back.
    void processStopSpin() override;
    void drawLineMode() override;
    void addSymbolsToReels() override;

    // ---- the bunny and its board (GameBoardStage.cpp) --------------------------------------------------
    std::string getPawnOrientationForTileIndex(int index) override;
    std::string getBunnyOrientationFortTileIndex(int index) { return getPawnOrientationForTileIndex(index); }
    void setPawnPosition() override;
    void changeBunnyOrientation(const std::string& name) { changePawnOrientation(name); }
    void startBunnyAnimation() { startPawnAnimation(); }
    void stopBunnyAnimation() { stopPawnAnimation(); }
    void addAnimationToBunny(const std::string& name, int frames) { addAnimationToPawn(name, frames); }
    void movePawn(int steps, float delay, bool normal) override;
    using GameBoardWithoutCollectionStage::movePawn;
    void onPawnMoveEnd();
    void displayBoardResult();
    // The goal prize, max(5 line bets, 1), from the line bet of now.
    void onGoalPass();

    // ---- the egg hunt (GameBoardStageEggs.cpp) ---------------------------------------------------------
    // The first egg of the hunt not yet found and its chance; kept when every egg is found.
    void loadCurrentEgg();
    // The die (a quarter of the spins) or else the egg draw and the decoy.
    void addEasterSymbolsToReels();
    // The won egg over a visible cell drawn from the 15.
    void addEggToWinningSymbols();
    void startEggWin();
    void showEggCollectedScreen();
    void showEggGallery();
    // The egg-found popup has closed: the gallery or the completed-hunt popup.
    void eggCollectedRemoved();
    // The last egg screen has closed: the held spin goes on, once per egg, and the next egg is loaded.
    void eggGalleryRemoved();
    void onBackFromGallery();
    // The held spin goes on without loading the next egg; once per egg too.
    void resumeSpin();
    bool shouldWinEgg();
    bool shouldEggShowOnReels();
    static bool hasCollectionToFind(const std::string& tag);

    const std::string& getCurrentEgg() const { return m_sCurrentEgg; }
    int getEggChance() const { return m_nEggChance; }
    bool isEggWon() const { return m_bEggWon; }
    bool isSpinHeldForEgg() const { return m_bSpinHeldForEgg; }
    int getEggCell() const { return m_nEggCell; }
    qx::Sprite* getReelEgg() const { return m_pReelEgg.get(); }
    qx::Sprite* getBigEgg() const { return m_pBigEgg.get(); }
    EasterEggCollectedScreen* getEggCollectedScreen() const { return m_pEggCollectedScreen.get(); }
    EasterEggGallery* getEggGallery() const { return m_pEggGallery.get(); }

protected:
    GameBoardStage() = default;

    const int* getTileWeights() const override { return easterTileProbabilities; }
    qx::Vec2 getTileMultiplier(int index) const override;
    std::string getTilePictureName(int code) const override;
    std::string getWalkAnimationName(const std::string& orientation) const override { return orientation; }
    int getWalkFrameCount(const std::string& orientation) const override;
    float getWalkFrameDelay() const override { return 0.1f; }
    qx::FiniteTimeAction* createStepAction(const qx::Vec2& to, bool normal) override;
    std::string getBoardTag() const override { return "easter"; }
    bool didEnterBoardStage() override;
    void setDidEnterBoardStage() override;
    std::string getTeleportSound() const override { return "carrot_sound.mp3"; }
    std::string getRemakeSound() const override { return "basket_sound.mp3"; }
    std::string getMoneySound() const override { return "collect_easter.mp3"; }
    qx::Vec2 getMoneyTileFlyTarget() override;
    std::string getFlyingWinText(double amount) override;
    std::string getFlyingWinFont() override;

    // Takes the reel egg off its symbol and shows the symbol again.
    void clearEggMarks();
    // The held spin's stop processing, once: false when no spin is held for an egg.
    bool releaseEggHold(const char* caller);
    // With every egg won and the hunt not completed yet: the hunt's completion stored with its prize owed, in
    // one commit, and its screen due. False when the hunt is not due to complete.
    bool completeHuntIfEveryEggIsWon();

    std::string m_sCurrentEgg;
    int m_nEggChance = 0;
    bool m_bEggWon = false;
    // Set from the egg's stop until the egg screens call back; the stop processing runs once per egg.
    bool m_bSpinHeldForEgg = false;
    // The completed hunt's screen comes with the next egg screens.
    bool m_bHuntCompletionDue = false;
    int m_nEggCell = -1;
    qx::RefPtr<qx::Sprite> m_pReelEgg;
    qx::RefPtr<qx::Sprite> m_pEggCoveredPicture;
    qx::RefPtr<qx::Sprite> m_pBigEgg;
    qx::RefPtr<qx::Node> m_pEggOverlay;
    qx::RefPtr<EasterEggCollectedScreen> m_pEggCollectedScreen;
    qx::RefPtr<EasterEggGallery> m_pEggGallery;
    // The egg to find on the reels and the screens its win brings (the last egg's: the completed hunt's too),
    // held from the egg's choice on.
    qx::PicturesAhead m_eggPictures;
};
