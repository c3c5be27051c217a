/*
 * Implements the NetHooks interface by forwarding each call to the adventure, social, stage or
 * loading code that can answer it. The object holds no state and looks its targets up on every
 * call, so it follows whichever stage or challenge is current at that time. installNetHooks
 * registers that object and then sets the logger's batch sender.
 */
#include "app/InstallNetHooks.h"

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeSyncService.h"
#include "data/SmartLogger.h"
#include "net/NetHooks.h"
#include "social/FacebookManager.h"
#include "stage/BaseStage.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/SymbolRatesService.h"
#include "tools/LoadingBar.h"
#include "tools/Tools.h"

namespace {

class GameNetHooks : public NetHooks {
public:
    qx::Dictionary* unlockedChallenges() override {
        return AdventureModeChallengeManager::sharedManager()->getAllUnlockedChallengesSerialised();
    }

    std::optional<std::string> activeChallengeId() override {
        AdventureModeChallenge* challenge = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        // No active challenge gives an empty optional, so a caller need not treat some special
        // string as meaning none.
        if (!challenge) return std::nullopt;
        return challenge->getUUID();
    }

    void restoreAdventureMaps(qx::Array* records) override { AdventureModeSyncService::restoreEveryMap(records); }

    // Odds reach only the stage open when the answer arrives. With no stage, or a stage without a
    // rates service, both status and body are discarded.
    void oddsAnswered(int status, const std::string& body) override {
        BaseStage* stage = BaseStage::Instance();
        SymbolRatesService* odds = stage ? stage->getSymbolRatesService() : nullptr;
        if (odds) odds->responseTryLoadingOddsFromServer(status, body);
    }

    void disableFirstExperienceSpin() override { SpecialSpinResultController::disableFirstExperienceSpin(); }

    void saveSocialUserData(const std::string& detailsText) override {
        FacebookManager::getInstance()->saveUserData(detailsText);
    }

    void fetchSocialGifts() override { FacebookManager::getInstance()->getFacebookGifts(); }

    void socialLogin(const std::string& source) override { FacebookManager::getInstance()->loginFB(source); }

    void setSocialImagePath(const std::string& path) override {
        FacebookManager::getInstance()->setFacebookImagePath(path);
    }

    // The null handling and the attaching to parent are left to LoadingBar::showOn, whose result
    // is returned unchanged.
    qx::Node* showLoadingOverlay(qx::Node* parent, int zOrder, int tag, const std::string& text) override {
        return LoadingBar::showOn(parent, zOrder, tag, text);
    }

    void themeDownloadStopped(const std::string& theme) override { Tools::reportThemeDownloadStopped(theme); }
};

}  // namespace

void installNetHooks() {
    // Must outlive this call, since NetHooks is given its address and not a copy.
    static GameNetHooks hooks;
    NetHooks::install(&hooks);
    SmartLogger::setBatchSender(SmartLogger::postBatchToGameThread);
}
