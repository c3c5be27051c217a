#pragma once
// The Christmas 2018 centre for the whole process: created by the launch, it polls the game server once per
// run through its Christmas2018Service (at start-up, or on the first of coming online, the app becoming
// active, entering a machine and its own 300 s timer that finds the device online), checks that the content
// package "christmas_2018" is complete, puts snow on the lobby, shows the lobby Santa once per schedule id,
// opens the gift tree when the Santa is clicked and keeps the gift records the tree shows. The flying sack
// asks it whether the flying Santa replaces its bag.
//
// A stage manager attached to no machine: the stage factory never registers it (doesStageManagerHandleTheme
// stays false). Its timer is on the engine's scheduler, not the node's, so it runs although the manager is
// in no scene; the first complete reply with the season on stops it at its next step.
//
// The package check deletes an incomplete package and asks for it again; the first success is kept for the
// rest of the run. Nothing of the centre shows while the check fails.
// Game thread only.

#include <string>
#include <vector>

#include "stage/StageManager.h"

class Christmas2018CenterLayer;
class Christmas2018Gift;
class Christmas2018Service;

class Christmas2018Manager : public StageManager {
public:
    static constexpr const char* kFeatureTag = "christmas_2018";
    static constexpr const char* kEnteredCenterEvent = "CHRISTMAS_2018_ENTERED_CENTER";
    static constexpr float kPollInterval = 300.f;
    static constexpr int kSnowTag = 1809271407;
    static constexpr int kSnowZOrder = 19;
    static constexpr int kSantaZOrder = 1809271408;
    static constexpr int kCenterZOrder = 18;
    static constexpr int kPromotionsZOrder = 17;

    static Christmas2018Manager* sharedManager();
    static Christmas2018Manager* create();
    ~Christmas2018Manager() override;
    bool init() override;
    const char* getManagerName() const override { return "Christmas2018Manager"; }

    void onStageSelectLayerOpened(qx::Ref* object);
    void onStageSelectLayerFinishedLoading(qx::Ref* object);
    void onEnteredMachine(qx::Ref* object);
    void onServerChristmasGiftsReceived(qx::Ref* object = nullptr);
    void pollServerForGiftData(qx::Ref* object = nullptr);

    void startChristmas2018PollingTimer();
    void stopChristmas2018PollingTimer();
    void timedPollServer(float dt);

    void clearGifts();
    int getNumOfNonClaimedGifts() const;

    void addLobbySantaOnNode(qx::Node* node);
    void addChristmasSnowParticlesToElement(qx::Node* node);
    void onLobbySantaClicked();
    // The room over the lobby, in the frame after its pictures are in (openScreenWhenDecoded); once open, or
    // with none, nothing more opens.
    void openChristmasCenterLayer();
    void showChristmasCenterLayer();
    void onChristmasCenterLayerClosed();

    bool wasCenterDisplayedToday() const;
    void setCenterDisplayedToday();

    static bool isChristmas2018FeatureAvailable();
    static void initChristmas2018AssetsVector();
    bool shouldUseFlyingSanta() const;

    // The names of the pictures the package must hold (built by initChristmas2018AssetsVector).
    static const std::vector<std::string>& getChristmas2018Assets() { return m_christmas2018Assets; }

    // Debug and test seams: the package taken as checked (or to be checked again), the server's flying-Santa
    // switch set as a reply would.
    static void setChristmas2018FeatureAvailable(bool available) { m_didAlreadyVerifyFeatureAssets = available; }
    void setFlyingSantaEnabled(bool enabled);
    // Tests: the manager of this run dropped (its timer and observers with it); the next sharedManager()
    // makes a new one.
    static void purgeSharedManager();

    bool m_didPollServer = false;
    bool m_isLobbySantaShown = false;
    bool m_didReceiveEnabledData = false;
    Christmas2018CenterLayer* m_centerLayer = nullptr;
    bool m_didLobbySantaLeave = false;
    Christmas2018Service* m_service = nullptr;
    std::vector<Christmas2018Gift*> m_gifts;

protected:
    Christmas2018Manager() = default;

private:
    static bool m_didAlreadyVerifyFeatureAssets;
    static std::vector<std::string> m_christmas2018Assets;
};
