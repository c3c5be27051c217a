// The replies of a machine's polls: spin results and their frequency, the odds (through the stage and
// through the hub), the feature polls of the odds service, the experience factor, puzzle and VIP
// collection rates, the flying-gem lists, the spin speeds, the re-spin machines' stack odds, the shuffle
// machine's odds, the firefighter's level tables, the haunted house's odds, the purchase bar's fill, the
// lottery call's odds and the rotating wheel's prize table.
// One machine ("casino") is open on the scene for the whole run; its odds service is made afresh before every
// input, and the services without a stage are made per input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "features/LotteryDudeManagerService.h"
#include "features/MoneyTrain.h"
#include "fuzz/FuzzEnvironment.h"
#include "machines/hosts/HauntedHouseOddsService.h"
#include "machines/reels/FirefighterService.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "machines/reels/ReSpinMachine.h"
#include "machines/reels/ShuffleStage.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "side_experiences/BombExperienceLayer.h"
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperienceRatesService.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "side_experiences/MigratingTallWildsSideExperienceRatesService.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperienceRatesService.h"
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"
#include "stage/BaseStage.h"
#include "stage/ExperienceFactorService.h"
#include "stage/PuzzleRatesService.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/SymbolRatesService.h"
#include "stage/VipCollectionRatesService.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kTheme = "casino";
// The machine screen: the hub hands odds only to the open machine of the reply's theme.
constexpr int kMachinePageState = 3;

BaseStage* openStage() {
    qxfuzz::FuzzEnvironment& environment = qxfuzz::FuzzEnvironment::get();
    g_sCurrentTheme = kTheme;
    g_nPageState = kMachinePageState;
    BaseStage* stage = BaseStage::create();
    if (!stage) return nullptr;
    stage->retain();
    environment.scene()->addChild(stage);
    environment.keep(g_sCurrentTheme);
    environment.keep(g_nPageState);
    environment.markSceneBaseline();
    environment.onReset([stage] { stage->initSymbolRatesService(); });
    return stage;
}

// A re-spin machine kept off the scene for its odds reply; built before the "casino" stage, which stays the
// open stage.
ReSpinMachine* openReSpinMachine() {
    g_sCurrentTheme = "street_racer";
    ReSpinMachine* machine = ReSpinMachine::create();
    if (machine) {
        machine->retain();
        qxfuzz::FuzzEnvironment::get().onReset([machine] { machine->loadDefaultReSpinOdds(); });
    }
    g_sCurrentTheme = kTheme;
    return machine;
}

// The shuffle machine, kept off the scene for its odds reply like the re-spin machine.
ShuffleStage* openShuffleStage() {
    g_sCurrentTheme = "fairytale";
    ShuffleStage* machine = ShuffleStage::create();
    if (machine) machine->retain();
    g_sCurrentTheme = kTheme;
    return machine;
}

template <typename Service, typename Call>
void withFresh(Service* service, bool owned, Call call) {
    if (!service) return;
    call(service);
    if (owned) service->release();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static ReSpinMachine* reSpinMachine = openReSpinMachine();
    static ShuffleStage* shuffleStage = openShuffleStage();
    static BaseStage* stage = openStage();
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"SpecialSpinResultController::responseFrequenciesOfSpinResultsPoll", "spinFrequencies",
         [](HttpResponse* reply) {
             withFresh(SpecialSpinResultController::create(), true,
                       [reply](SpecialSpinResultController* c) { c->responseFrequenciesOfSpinResultsPoll(reply); });
         }},
        {"SpecialSpinResultController::responseSpinResults", "spinResults",
         [](HttpResponse* reply) {
             withFresh(SpecialSpinResultController::create(), true,
                       [reply](SpecialSpinResultController* c) { c->responseSpinResults(reply); });
         }},
        // These two reach "SymbolRatesService::responseTryLoadingOddsFromServer", through the stage and the hub.
        {"BaseStage::responseLoadSymbolRates", kTheme,
         [](HttpResponse* reply) {
             if (stage) stage->responseLoadSymbolRates(reply);
         }},
        {"TaskManager::responseTryLoadingOddsFromServer", kTheme,
         [](HttpResponse* reply) { TaskManager::getTaskManager()->responseTryLoadingOddsFromServer(reply); }},
        // Then a money train on the open machine draws its chest and reward from what the reply left.
        {"SymbolRatesService::responsePollServerForBehindReelsParams", "behindReels",
         [](HttpResponse* reply) {
             if (!stage || !stage->getSymbolRatesService()) return;
             stage->getSymbolRatesService()->responsePollServerForBehindReelsParams(reply);
             // The train puts its brake on the stage: whatever it added goes again after the draw.
             const std::vector<qx::Node*> before = stage->getChildren();
             for (int currency : {CURRENCY_COINS, CURRENCY_GEMS}) {
                 MoneyTrain* train = MoneyTrain::createWithResponder(stage, nullptr, nullptr, stage->getBet(), currency,
                                                                     stage->getSymbolRatesService());
                 if (!train) continue;
                 stage->addChild(train);
                 train->initPrizeOdds();
                 train->setReward();
             }
             // Held: taking the train off takes its pieces with it.
             const std::vector<qx::RefPtr<qx::Node>> after(stage->getChildren().begin(), stage->getChildren().end());
             for (const qx::RefPtr<qx::Node>& child : after) {
                 if (child->getParent() == stage &&
                     std::find(before.begin(), before.end(), child.get()) == before.end())
                     child->removeFromParent();
             }
         }},
        {"SymbolRatesService::responsePollServerForCardDrawProbability", "cardDraw",
         [](HttpResponse* reply) {
             if (stage && stage->getSymbolRatesService())
                 stage->getSymbolRatesService()->responsePollServerForCardDrawProbability(reply);
         }},
        {"SymbolRatesService::responsePollServerForMagicalChestParams", "magicalChest",
         [](HttpResponse* reply) {
             if (stage && stage->getSymbolRatesService())
                 stage->getSymbolRatesService()->responsePollServerForMagicalChestParams(reply);
         }},
        {"ExperienceFactorService::responseExperienceFactor", "experienceFactor",
         [](HttpResponse* reply) {
             withFresh(ExperienceFactorService::create(), true,
                       [reply](ExperienceFactorService* s) { s->responseExperienceFactor(reply); });
         }},
        {"PuzzleRatesService::responseServer", "puzzleRates",
         [](HttpResponse* reply) {
             withFresh(PuzzleRatesService::create(), false,
                       [reply](PuzzleRatesService* s) { s->responseServer(reply); });
         }},
        {"VipCollectionRatesService::pollServerResponse", "vipCollectionRates",
         [](HttpResponse* reply) {
             withFresh(VipCollectionRatesService::create(), false, [reply](VipCollectionRatesService* s) {
                 s->init();
                 s->pollServerResponse(reply);
             });
         }},
        {"BaseStage::responsePollServerForFlyingGemMachines", "flyingGems",
         [](HttpResponse* reply) {
             if (stage) stage->responsePollServerForFlyingGemMachines(reply);
         }},
        {"AppSettings::responsePollServerForSpinSpeedVariablesForTheme", "POLL_SERVER_SPIN_SPEED",
         [](HttpResponse* reply) { AppSettings::responsePollServerForSpinSpeedVariablesForTheme(reply); }},
        {"ReSpinMachine::responsePollServerForReSpinOdds", "street_racer",
         [](HttpResponse* reply) {
             if (reSpinMachine) reSpinMachine->responsePollServerForReSpinOdds(reply);
         }},
        {"ShuffleStage::responseServer", ShuffleStage::kReplyTag,
         [](HttpResponse* reply) {
             if (shuffleStage) shuffleStage->responseServer(reply);
         }},
        {"FirefighterService::responsePollServer", FirefighterService::kReplyNotification,
         [](HttpResponse* reply) {
             withFresh(FirefighterService::create(), true,
                       [reply](FirefighterService* s) { s->responsePollServer(reply); });
         }},
        // Attached to the open machine, so the reply is read past the attachment check.
        {"PurchaseDependantManager::responseServerForPurchaseBarProgress", PurchaseDependantManager::kProgressReplyTag,
         [](HttpResponse* reply) {
             PurchaseDependantManager* manager = PurchaseDependantManager::sharedManager();
             if (!manager->isAttached()) manager->registerStageManager();
             manager->responseServerForPurchaseBarProgress(reply);
         }},
        {"LotteryDudeManagerService::responsePollServer", LotteryDudeManagerService::kReplyTag,
         [](HttpResponse* reply) {
             withFresh(LotteryDudeManagerService::create(), false,
                       [reply](LotteryDudeManagerService* s) { s->responsePollServer(reply); });
         }},
        {"CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer", "latino",
         [](HttpResponse* reply) {
             withFresh(CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::create(), false,
                       [reply](CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* s) {
                           s->responsePollServer(reply);
                       });
         }},
        {"RotatingWheelSideExperienceRatesService::responsePollServer", "spin_of_fortune",
         [](HttpResponse* reply) {
             withFresh(RotatingWheelSideExperienceRatesService::create(), false,
                       [reply](RotatingWheelSideExperienceRatesService* s) { s->responsePollServer(reply); });
         }},
        // The hub hands the body on as a text; the service reads it.
        {"HauntedHouseOddsService::pollServerSuccess", HauntedHouseOddsService::kSuccessNotification,
         [](HttpResponse* reply) {
             withFresh(HauntedHouseOddsService::create(), true, [reply](HauntedHouseOddsService* s) {
                 s->pollServerSuccess(qx::String::create(reply->getBody()));
             });
         }},
        {"MigratingTallWildsSideExperienceRatesService::responsePollServer", "luxurious_ladies",
         [](HttpResponse* reply) {
             withFresh(MigratingTallWildsSideExperienceRatesService::create(), false,
                       [reply](MigratingTallWildsSideExperienceRatesService* s) { s->responsePollServer(reply); });
         }},
        {"MultiStepCentralStickyWildSideExperienceRatesService::responsePollServer", "underwater_mystery",
         [](HttpResponse* reply) {
             withFresh(
                 MultiStepCentralStickyWildSideExperienceRatesService::createWithoutPoll(), false,
                 [reply](MultiStepCentralStickyWildSideExperienceRatesService* s) { s->responsePollServer(reply); });
         }},
        {"DxballSideExperienceRatesService::responsePollServer", "dxball",
         [](HttpResponse* reply) {
             withFresh(DxballSideExperienceRatesService::create(), false,
                       [reply](DxballSideExperienceRatesService* s) { s->responsePollServer(reply); });
         }},
        {"BombExperienceLayer::responsePollServerForBombPrizeFactor", "POLL_SERVER_FOR_BOMB_PRIZE_FACTOR",
         [](HttpResponse* reply) {
             // One layer off the scene for every input: its creation sends the factor's request.
             static BombExperienceLayer* layer = qxfuzz::FuzzEnvironment::held(BombExperienceLayer::create());
             if (layer) layer->responsePollServerForBombPrizeFactor(reply);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
