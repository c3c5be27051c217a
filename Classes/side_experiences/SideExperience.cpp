/*
 * Gives side experiences their default answers and the shared link between a layer and its host.
 * Attaching stores the host with its completion selector and adds the layer to the host; detaching
 * undoes both. A kind that has finished goes through notifyTarget, which publishes it as the
 * completing one while the selector runs.
 */
#include "side_experiences/SideExperience.h"

#include "actions/Actions.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "particles/ParticleSystemQuad.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

SideExperience* SideExperience::s_pCompleting = nullptr;

bool SideExperience::doesSideExperienceAppearsOnTheme(const std::string&) {
    return false;
}

bool SideExperience::init() {
    if (!qx::Layer::init()) return false;
    m_bRunInSimulationMode = false;
    return true;
}

void SideExperience::registerSideExperience(qx::Ref*, qx::SEL_CallFunc) {
    m_pTarget = nullptr;
    m_pSelector = nullptr;
}

bool SideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS) {
    return false;
}

void SideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {}

void SideExperience::storeTarget(qx::Ref* target, qx::SEL_CallFunc selector) {
    m_pTarget = target;
    m_pSelector = selector;
}

void SideExperience::notifyTarget() {
    if (!m_pTarget || !m_pSelector) return;
    // The host's run may fire the next one, which may call back before this call returns: each restores the
    // caller it interrupted. Nothing of this one is touched after the call: the host may unregister (and
    // release) it meanwhile.
    SideExperience* interrupted = s_pCompleting;
    // If the completion of A fires B and B completes at once, the pointer goes from null to A, to
    // B, back to A and to null as the calls unwind.
    s_pCompleting = this;
    (m_pTarget->*m_pSelector)();
    s_pCompleting = interrupted;
}

void SideExperience::attachToHost(qx::Ref* target, qx::SEL_CallFunc selector) {
    storeTarget(target, selector);
    stayOnHost();
}

void SideExperience::stayOnHost() {
    // The cast gives null for no target as well as for a target that is no node; the parent check
    // makes a repeated call do nothing.
    auto* host = dynamic_cast<qx::Node*>(m_pTarget);
    if (host && !getParent()) host->addChild(this);
}

BaseStageWithSideExperienceEntryPoints* SideExperience::host() const {
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget);
}

void SideExperience::detachFromHost() {
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    if (getParent()) removeFromParentAndCleanup(true);
}

void SideExperience::playTimedEffect(qx::Node* parent, const std::string& name, const std::string& theme,
                                     const qx::Vec2& point, int depth, float seconds) {
    if (!parent) return;
    qx::ParticleSystemQuad* effect = Tools::emitterByStageWithStage(name, theme);
    if (!effect) return;
    effect->setAutoRemoveOnFinish(true);
    effect->setPositionType(qx::ParticleSystem::PositionType::FREE);
    effect->setPosition(point);
    parent->addChild(effect, depth);
    // The delay runs on the effect itself, so the captured pointer is used only while the effect
    // is there to run its actions.
    effect->runAction(qx::Sequence::create(qx::DelayTime::create(seconds),
                                           TZFuncHelper::create([effect] { effect->stopSystem(); }), nullptr));
}
