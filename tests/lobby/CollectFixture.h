#pragma once
// The lobby opened with the hourly collect in a known state: no super spin counted, no boost bought, the
// countdown given by the case (0 = ready).

#include "bonus/common/SuperSpinLayer.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "lobby/LobbyFixture.h"
#include "store/BundleBoostsService.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/HourlyCollectLayer.h"
#include "tools/RandomSource.h"

namespace lobbytest {

class CollectFixture : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        AppSettings::setSuperSpinCount(0);
        g_nSuperSpinCount = 0;
        g_fIsHourlyCollectBoosted = false;
        g_fSuperSpinDisp = false;
        BundleBoostsService::sharedService()->removeAllBoosts();
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        BundleBoostsService::sharedService()->removeAllBoosts();
        g_fIsHourlyCollectBoosted = false;
        g_fSuperSpinDisp = false;
        g_nBonusTimeSec = 7200;
    }
    // The lobby with the countdown at `seconds`, after its first display tick.
    StageSelectLayer* openWithCountdown(int seconds) {
        g_nBonusTimeSec = seconds;
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        if (lobby) advanceSeconds(0.5);
        return lobby;
    }
    HourlyCollectBundleBoost* buyBoost(int multiplier, int64_t seconds) {
        HourlyCollectBundleBoost* boost = HourlyCollectBundleBoost::create(multiplier, seconds);
        BundleBoostsService::sharedService()->addHourlyCollectBundleBoost(boost);
        boost->activate();
        return boost;
    }
    void press() { qx::NotificationCenter::getInstance()->postNotification(HourlyCollectLayer::kCollectPressedEvent); }
    static int levelValue() { return GameConstants::sharedGameConstants()->returnBonusCollectionValue(); }
};

}  // namespace lobbytest
