/*
 * Ties a feature manager to the open machine through three separate things: a counted reference, a
 * place among the stage's children and a hold on the spin's stop. Each has its own guard, so
 * repeating a release does not give anything back twice. Registration only records the machine;
 * joining the stage is a separate call to attachToStage.
 */
#include "stage/StageManager.h"

#include "data/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

void StageManager::registerStageManager() {
    if (!_registered) {
        retain();
        _registered = true;
    }
    // Refreshed on each call, so the new machine's theme and stage must already be current. Two
    // registrations and one unregistering give a count of 2 but a single retain and release.
    _registeredTheme = g_sCurrentTheme;
    _registeredStage = BaseStage::Instance();
    ++_registrationCount;
    SmartLogger::log("%s::registerStageManager - attached to %s", getManagerName(), _registeredTheme.c_str());
}

void StageManager::unregisterStageManager(qx::Ref* object) {
    (void)object;
    detachFromStage();
    if (!_registered) return;
    _registered = false;
    SmartLogger::log("%s::unregisterStageManager - detached from %s", getManagerName(), _registeredTheme.c_str());
    // Last: the singleton's own reference keeps it alive past this.
    release();
}

bool StageManager::isAnotherStagesExit(qx::Ref* object) const {
    auto* exiting = dynamic_cast<BaseStage*>(object);
    // If no stage was open at registration the stored pointer is null, and any exiting stage
    // counts as another one.
    if (!exiting || exiting == _registeredStage) return false;
    SmartLogger::log("%s - another machine left, still attached to %s", getManagerName(), _registeredTheme.c_str());
    return true;
}

StageManager::SpinEvents StageManager::spinEventsOf(BaseStage* stage, const char* cascadingStop,
                                                    const char* plainStop) {
    const SpinFlow flow = stage ? stage->getSpinFlow() : SpinFlow::Plain;
    if (flow == SpinFlow::Cascading) return {SpinFlowEvents::kCascadingSpinEnd, cascadingStop};
    if (flow == SpinFlow::ExpandingWilds)
        return {SpinFlowEvents::kExpandingWildsSpinEnd, SpinFlowEvents::kExpandingWildsStopSpinStart};
    return {"BASESTAGE_PROCESS_SPIN_END_EVENT", plainStop};
}

bool StageManager::doesStageManagerHandleTheme(const std::string& tag) const {
    (void)tag;
    return false;
}

void StageManager::attachToStage(BaseStage* stage, int zOrder) {
    if (!stage) {
        SmartLogger::log("%s::attachToStage - no stage is open", getManagerName());
        return;
    }
    // Returning here also leaves the z-order unchanged when a different one is passed.
    if (getParent() == stage) return;
    // Kept alive across the move: the stage may hold the only other reference.
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    stage->addChild(this, zOrder);
    release();
}

void StageManager::detachFromStage() {
    if (getParent()) removeFromParentAndCleanup(true);
}

void StageManager::releaseShared(StageManager* manager) {
    if (!manager) return;
    manager->unregisterStageManager();
    // A feature's own unregistering may keep the registration (no machine of its own open): given back here.
    if (manager->isRegistered()) manager->StageManager::unregisterStageManager();
    manager->detachFromStage();
    manager->release();
}

void StageManager::takeSpinHold(BaseStage* stage) {
    if (!stage) return;
    stage->delayStopSpin();
    stage->startWaiting();
    _spinHoldTaken = true;
}

void StageManager::releaseSpinHold(BaseStage* stage) {
    if (!_spinHoldTaken) return;
    // Cleared before the stage is called, so a nested release finds nothing to give back; a null
    // stage still ends the hold.
    _spinHoldTaken = false;
    if (!stage) return;
    stage->stopWaiting();
    stage->continueStopSpin();
}
