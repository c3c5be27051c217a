#include "stage/BaseStage.h"

#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"

using namespace qx;

int g_eSpinType = 0;
int g_eBetCurrencyType = 0;
bool g_isInTournament = false;
bool g_isInChallenge = false;

BaseStage* BaseStage::s_instance = nullptr;

Scene* BaseStage::scene() {
    Scene* scene = Scene::create();
    BaseStage* stage = BaseStage::create();
    if (!scene || !stage) {
        SmartLogger::log("BaseStage::scene - cannot build the stage");
        return scene;
    }
    scene->addChild(stage);
    return scene;
}

BaseStage* BaseStage::create() {
    return createWith(new (std::nothrow) BaseStage());
}

BaseStage* BaseStage::Instance() {
    return s_instance;
}

bool BaseStage::init() {
    if (!Layer::init()) return false;
    _themeTag = g_sCurrentTheme;
    g_isInTournament = false;
    s_instance = this;
    return true;
}

BaseStage::~BaseStage() {
    if (s_instance == this) s_instance = nullptr;
}

void BaseStage::setBet(float bet) {
    _bet = bet;
}

void BaseStage::setBtnStates(bool enabled) {
    _buttonsEnabled = enabled;
}

void BaseStage::simulateFreeSpinsWin(int count) {
    if (count <= 0) return;
    _freeSpinsLeft += count;
    g_eSpinType = 1;
}

void BaseStage::showAdminFreeSpins() {
    _showingAdminFreeSpins = true;
}

void BaseStage::continueFreeSpinIfNeeded(float) {
    if (_freeSpinsLeft <= 0) return;
    // The spin itself comes with the spin engine; until then a free spin is only counted off.
    --_freeSpinsLeft;
    ++_freeSpinsStarted;
    SmartLogger::log("BaseStage::continueFreeSpinIfNeeded - free spin on %s, %d left", _themeTag.c_str(),
                     _freeSpinsLeft);
}

void BaseStage::reportLastSpin(LastSpinResultData* data) {
    TaskManager::getTaskManager()->reportLastSpinResult(_themeTag, data);
}
