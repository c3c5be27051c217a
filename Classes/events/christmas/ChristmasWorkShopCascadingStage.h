#pragma once
// The Christmas workshop machine ("christmas_2014"): a tumbling-reels machine with a toy workshop beside the
// reels. A gift box rides up the left conveyor (coins in, lid closed), is teleported through the trap
// doors to the right conveyor (wrapped, ribboned) and drops into Santa's sled. Every spin taken while the
// gift is ready moves it one step; after the odds service's number of spins for the next station it reaches
// that station, whose animation plays (the gift is not ready until it ends). The spin that reaches the sled
// opens the gift screen once its reels have stopped: the gift pays the larger of 10 coins and the gift
// share of the cycle's bets, brings an ornament for the Christmas home, adds a Christmas gift and saves a
// further share of the bets for the home (at most 10,000,000,000 coins). The stop processing of that spin
// waits for the gift screen.
//
// The factory opens the Christmas home (homeScene), whose play button opens the machine; leaving the
// machine returns to the home. The workshop's stage, gift type, gift position and spins left survive
// leaving and restarting; the cycle's bet sum starts at 0 each time the machine opens.
//
// The class is split over files:
//   ChristmasWorkShopCascadingStage.cpp       life, spins, stations, the gift screen, info, leaving
//   ChristmasWorkShopCascadingStageFloor.cpp  the workshop floor, its animations, particles and sounds

#include <cstdint>
#include <string>
#include <vector>

#include "machines/hosts/CascadingSymbolsStage.h"

namespace qx {
class Node;
class Scene;
class Sprite;
}  // namespace qx

class ChristmasGiftSendLayer;
class ChristmasWorkShopOddsService;
class ModalLayer;

// The stations of a gift, in the order it reaches them.
enum PRODUCTION_STAGE {
    PRODUCTION_STAGE_NEW_BOX = 0,
    PRODUCTION_STAGE_FILL_COINS = 1,
    PRODUCTION_STAGE_CLOSE_BOX = 2,
    PRODUCTION_STAGE_TELEPORT_DOOR = 3,
    PRODUCTION_STAGE_WRAPPING = 4,
    PRODUCTION_STAGE_RIBBON = 5,
    PRODUCTION_STAGE_SEND_BOX = 6,
};

class ChristmasWorkShopCascadingStage : public CascadingSymbolsStage {
public:
    static constexpr const char* kTheme = "christmas_2014";
    static constexpr int64_t kMinimumPrize = 10;
    static constexpr int64_t kSavedWinsCap = 10000000000LL;
    static constexpr float kGiftScreenDelayWithSurprise = 3.0f;
    static constexpr int kConveyorZOrder = 3;
    static constexpr int kGiftZOrder = 2;
    static constexpr int kGiftScreenZOrder = 28;
    static constexpr int kInfoZOrder = 21;
    static constexpr int kTransitionZOrder = 22;
    static constexpr int kGiftScreenDelayTag = 9140;
    // The information screen's close button, for the scripted player's dismiss list.
    static constexpr int kMachineInfoTag = 2014121;
    static constexpr float kGiftStepSeconds = 1.0f;
    static constexpr int kSoundCount = 12;
    static const char* const kSounds[kSoundCount];

    // The scene the factory opens for the theme: the Christmas home.
    static qx::Scene* homeScene();
    static qx::Scene* scene();
    static ChristmasWorkShopCascadingStage* create();
    ~ChristmasWorkShopCascadingStage() override;

    // ==== life, spins, stations, gift screen, info, leaving (ChristmasWorkShopCascadingStage.cpp) ====
    bool init() override;
    void processSpin() override;
    void processStopSpin() override;
    // And the gift's pictures, which change with the production's stages, and the gift screen's.
    void preloadSpinStartPictures() override;
    void processBehindReels() override {}
    void processGenie() override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void processRotatingSantaSurprise() override {}
    void dispDailyLeprechaunPopup() override {}
    void dispDailyHotMachinePopup() override {}
    // The information screen, the frame after its pictures (infoPictures) are decoded on the workers.
    void onInfo(qx::Ref* sender = nullptr) override;
    static std::vector<std::string> infoPictures();
    void exitScene() override;
    using BaseStage::exit;
    // After the transition cover: back to the Christmas home.
    virtual void exit(qx::Node* node, void* data);

    void moveToNextStage();
    void onNewStageReached();
    // Saves the gift type, its position, the stage and the spins left.
    void updateGameState();
    void setMovementFactorForCurrentStage(bool fromStart);
    qx::Vec2 getNextStagePosition();
    void showGiftScreen();
    // The gift screen has closed: its prize joins the spin's win, the ornament the collection, and the held
    // stop processing goes on.
    void onCompletion();
    void onRoundEnded();
    // The gift share of the cycle's bets, truncated (the floor of 10 is the gift screen's).
    int64_t calculateWinningPrize() const;
    void displayChristmasInfo();
    void onInfoPlayNow(qx::Ref* sender = nullptr);
    void displayPayTable(qx::Ref* sender = nullptr);
    void removeMachineInfo();

    int getNextStage() const { return nextStageOf(currentStage); }
    static int nextStageOf(int stage);
    bool getIsGiftOnRightConveyor() const { return currentStage > PRODUCTION_STAGE_CLOSE_BOX; }
    void setNewBoxType();

    int getCurrentStage() const { return currentStage; }
    int getNextStageField() const { return nextStage; }
    int getSpinsLeftToNextStage() const { return spinsLeftToNextStage; }
    int64_t getCycleTotalBet() const { return cycleTotalBet; }
    double getGiftWinPercent() const { return giftWinPercent; }
    bool isGiftReady() const { return giftReady; }
    bool isGiftCompleted() const { return giftCompleted; }
    int getGiftType() const { return giftType; }
    float getStepPerSpin() const { return stepPerSpin; }
    qx::Sprite* getGiftSprite() const { return giftSprite; }
    ChristmasGiftSendLayer* getGiftScreen() const { return giftScreen; }
    ModalLayer* getMachineInfoLayer() const { return machineInfoLayer; }
    ChristmasWorkShopOddsService* getOddsService() const { return oddsService; }
    qx::Node* getConveyorNode() const { return conveyorNode; }

    // ==== the workshop floor (ChristmasWorkShopCascadingStageFloor.cpp) ====
    void preloadAnimations();
    void buildWorkshopFloor();
    // "box0_" or "box1_" and the suffix of the current stage.
    std::string giftPictureName(int type) const;
    // Of a production stage.
    static std::string giftPictureNameAt(int type, int stage);
    qx::Sprite* chooseCurrentGiftSprite(int type);
    void playConveyorAnimation(bool right);
    void playTrapDoorAnimation(bool right);
    void playLeftTrapDoorAnimation() { playTrapDoorAnimation(false); }
    void playRightTrapDoorAnimation() { playTrapDoorAnimation(true); }
    // 0 coin arm, 1 closing arm, 2 wrapping arm, 3 ribbon arm.
    void playArmAnimation(int arm);
    void updateCurrentGiftSprite();
    void startPaitingGift();
    void startEjectorParticle();
    void endEjectorParticle();
    void blinkLights(float dt);
    void runTeleportParticleEffect();
    void playParticleOnGiftArrivesAtSantasCart();
    void moveSantaOutOfView();
    void moveSantaBackToView();
    void onAnimationEnd();
    void moveConveyor();
    void moveGift();
    qx::Vec2 getGiftStartingPosition() const;
    // The station sequences of the stages (they end by making the gift ready again).
    void animateNewBox();
    void animateFillCoins();
    void animateCloseBox();
    void animateTeleport();
    void animateWrapping();
    void animateRibbon();
    void onSendBoxStage();

    void playSoundConveyorReleaseEffect();
    void playSoundConveyorReleaseCoinsEffect();
    void playSoundTeleportDoorOpensEffect();
    void playSoundConveyorReleasePaintEffect();
    void playSoundConveyorMoveEffect();
    void playSoundConveyorArmStaple();
    void playSoundConveyorArmMove();
    void playSoundConveyorArmRotate1();
    void playSoundConveyorArmRotate2();
    void playSoundConveyorSledTakeOff();
    void playSoundConveyorSantaHoHoho();
    void playSoundConveyorGiftReachedSled();

    qx::Sprite* getLeftBelt() const { return leftBelt; }
    qx::Sprite* getRightBelt() const { return rightBelt; }
    qx::Sprite* getSled() const { return sled; }
    qx::Sprite* getArm(int arm) const { return arm >= 0 && arm < 4 ? arms[arm] : nullptr; }
    qx::Sprite* getTrapDoor(bool right) const { return right ? rightTrapDoor : leftTrapDoor; }
    qx::Sprite* getProductionBox() const { return productionBox; }

protected:
    ChristmasWorkShopCascadingStage() = default;

private:
    void playWorkshopSound(const char* file);
    // A picture of the machine, or a stand-in of that size when the package does not have it.
    qx::Sprite* workshopPicture(const char* name, const qx::Size& standIn);

    int spinsLeftToNextStage = 0;
    double giftWinPercent = 0.0;
    int64_t cycleTotalBet = 0;
    int currentStage = PRODUCTION_STAGE_NEW_BOX;
    int nextStage = PRODUCTION_STAGE_FILL_COINS;
    ChristmasWorkShopOddsService* oddsService = nullptr;
    ChristmasGiftSendLayer* giftScreen = nullptr;

    qx::Node* conveyorNode = nullptr;
    qx::Sprite* leftBelt = nullptr;
    qx::Sprite* rightBelt = nullptr;
    qx::Sprite* productionBox = nullptr;
    qx::Sprite* sled = nullptr;
    qx::Sprite* leftTrapDoor = nullptr;
    qx::Sprite* rightTrapDoor = nullptr;
    // Coin arm, closing arm, wrapping arm, ribbon arm.
    qx::Sprite* arms[4] = {};
    ModalLayer* machineInfoLayer = nullptr;
    qx::Sprite* giftSprite = nullptr;
    int giftType = 0;

    qx::Size winSize;
    float stepPerSpin = 0.f;
    bool giftOnRightConveyor = false;
    bool giftCompleted = false;
    bool giftReady = true;
};
