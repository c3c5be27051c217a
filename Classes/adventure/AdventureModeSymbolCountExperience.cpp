/*
 * Plays a flash and then a flying spark for each place listed under the challenge's symbol.
 * startAnimation stores the target point and the callbacks, then builds a holder node and an
 * action sequence per place; the sequences run side by side on the layer, while each flight runs
 * on its own spark node. Target and callbacks are fields shared by all the sequences and read when
 * a step runs, so a second startAnimation during a run redirects the flights not yet launched. The
 * last place's sequence removes the layer and everything under it.
 */
#include "adventure/AdventureModeSymbolCountExperience.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "particles/ParticleSystemQuad.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Coordinates arrive as text; a missing key or a value of another type counts as 0.
float numberAt(Dictionary* place, const char* key) {
    auto* text = dynamic_cast<String*>(place->objectForKey(key));
    return text ? text->floatValue() : 0.f;
}

// Through copies of the target and the function: GCC 12's undefined-behaviour checks miscompile the call
// made straight on the members.
void call(Ref* target, SEL_CallFunc function) {
    if (target && function) (target->*function)();
}

// A missing particle file gives null after a log line, and startAnimation goes on without that
// effect.
ParticleSystemQuad* emitter(const char* name) {
    ParticleSystemQuad* system = Tools::emitterByStageWithStage(name, AdventureModeSymbolCountExperience::kAssetStage);
    if (!system) SmartLogger::log("AdventureModeSymbolCountExperience - no particle file %s", name);
    return system;
}

}  // namespace

AdventureModeSymbolCountExperience* AdventureModeSymbolCountExperience::create(Node* node,
                                                                               AdventureModeChallenge* challenge) {
    auto* layer = new (std::nothrow) AdventureModeSymbolCountExperience();
    // The new layer is autoreleased, so the parent's reference keeps it alive; with a null node
    // the caller has to attach or retain it.
    if (layer && layer->initAsChildOfNode(node, challenge)) {
        layer->autorelease();
        if (node) node->addChild(layer, kZOrder);
        return layer;
    }
    delete layer;
    return nullptr;
}

AdventureModeSymbolCountExperience::~AdventureModeSymbolCountExperience() {
    QX_SAFE_RELEASE_NULL(_challenge);
}

bool AdventureModeSymbolCountExperience::initAsChildOfNode(Node* node, AdventureModeChallenge* challenge) {
    if (!Layer::init()) return false;
    _stage = node;
    QX_SAFE_RETAIN(challenge);
    _challenge = challenge;
    setPosition(Vec2::ZERO);
    return true;
}

void AdventureModeSymbolCountExperience::startAnimation(const Vec2& targetPoint, Dictionary* symbolsDictionary,
                                                        Ref* startTarget, SEL_CallFunc startFunction, Ref* landedTarget,
                                                        SEL_CallFunc landedFunction) {
    auto* challenge = dynamic_cast<AdventureModeSymbolCountChallenge*>(_challenge);
    if (!symbolsDictionary || !challenge) return;
    _targetPoint = targetPoint;
    _startTarget = startTarget;
    _startFunction = startFunction;
    _landedTarget = landedTarget;
    _landedFunction = landedFunction;
    // Places are keyed by the symbol number written as text: symbol 7 looks up "7". Without such
    // an entry nothing is played and no callback is called.
    auto* places = dynamic_cast<Array*>(symbolsDictionary->objectForKey(std::to_string(challenge->getSymbol())));
    if (!places) return;
    const size_t count = places->count();
    for (size_t i = 0; i < count; ++i) {
        auto* place = dynamic_cast<Dictionary*>(places->objectAtIndex(i));
        Node* holder = Node::create();
        if (!holder) continue;
        holder->setPosition(place ? Vec2(numberAt(place, "x_pos"), numberAt(place, "y_pos")) : Vec2::ZERO);
        addChild(holder);
        RefPtr<Node> flash = emitter("adventure_map_blue_flash");
        RefPtr<Node> sparks = emitter("adventure_map_blue_sparks");
        for (Node* system : {flash.get(), sparks.get()}) {
            auto* particles = dynamic_cast<ParticleSystem*>(system);
            if (!particles) continue;
            particles->setPosition(Vec2::ZERO);
            particles->setPositionType(ParticleSystem::PositionType::RELATIVE);
            holder->addChild(particles);
        }
        if (auto* particles = dynamic_cast<ParticleSystem*>(flash.get())) particles->setAutoRemoveOnFinish(true);
        // The sparks stay silent while the flash plays. Auto-removal is left off until
        // sparkBezier, because a stopped system with no particles would otherwise count as
        // finished and be gone before its flight.
        if (auto* particles = dynamic_cast<ParticleSystem*>(sparks.get())) particles->stopSystem();
        // Without its particle file the spark still flies, unseen, so the bar hears of its landing.
        if (!sparks) {
            sparks = Node::create();
            if (sparks) holder->addChild(sparks.get());
        }
        std::vector<FiniteTimeAction*> steps;
        // The start callback belongs to every place's sequence: three places mean three start
        // calls and, later, three landed calls.
        steps.push_back(TZFuncHelper::create([this] { call(_startTarget, _startFunction); }));
        steps.push_back(TZFuncHelper::create([this, flash] { resetEmitter(this, flash.get()); }));
        steps.push_back(DelayTime::create(kFlashSeconds));
        steps.push_back(TZFuncHelper::create([this, flash] { stopEmitter(this, flash.get()); }));
        steps.push_back(TZFuncHelper::create([this, sparks] {
            resetEmitter(this, sparks.get());
            sparkBezier(this, sparks.get());
        }));
        // This delay runs from the launch of the spark, not from its landing, so kTailSeconds must
        // cover kFlightSeconds; a layer removed earlier would take the flight with it before the
        // landed callback.
        steps.push_back(DelayTime::create(kTailSeconds));
        if (i + 1 == count) steps.push_back(TZFuncHelper::create([this] { autoRemove(); }));
        runAction(Sequence::create(steps));
    }
}

void AdventureModeSymbolCountExperience::resetEmitter(Node*, void* system) {
    // The pointer must have been a Node* when it became a void*, as the callers' get() gives; null
    // passes through the cast and does nothing.
    if (auto* particles = dynamic_cast<ParticleSystem*>(static_cast<Node*>(system))) particles->resetSystem();
}

void AdventureModeSymbolCountExperience::stopEmitter(Node*, void* system) {
    if (auto* particles = dynamic_cast<ParticleSystem*>(static_cast<Node*>(system))) particles->stopSystem();
}

void AdventureModeSymbolCountExperience::sparkBezier(Node*, void* system) {
    auto* sparks = static_cast<Node*>(system);
    if (!sparks) return;
    auto* particles = dynamic_cast<ParticleSystem*>(sparks);
    if (particles) {
        particles->resetSystem();
        // Gone once its last particle has: it is on its way now.
        particles->setAutoRemoveOnFinish(true);
    }
    Node* holder = sparks->getParent();
    // The target is a world point, while the spark moves in its holder's space, whose origin is
    // the symbol's place.
    const Vec2 end = holder ? holder->convertToNodeSpace(_targetPoint) : _targetPoint;
    const Vec2 from = sparks->getPosition();
    BezierConfig path;
    path.controlPoint_1 = from;
    // The second control point lies halfway across and on the other side of zero height. From (0,
    // 0) to (300, 200) it is (150, -100), so the path first dips and then climbs to the target.
    path.controlPoint_2 = Vec2((from.x + end.x) * 0.5f, end.y * -0.5f);
    path.endPosition = end;
    // This reference keeps the node valid inside the callback that may remove it.
    RefPtr<Node> flying = sparks;
    sparks->runAction(Sequence::create(BezierTo::create(kFlightSeconds, path), TZFuncHelper::create([this, flying] {
                                           call(_landedTarget, _landedFunction);
                                           // A particle system only stops emitting here and
                                           // removes itself after its last particle; a plain node
                                           // has no such end and is removed at once.
                                           if (auto* landed = dynamic_cast<ParticleSystem*>(flying.get()))
                                               landed->stopSystem();
                                           else
                                               flying->removeFromParentAndCleanup(true);
                                       }),
                                       nullptr));
}

void AdventureModeSymbolCountExperience::autoRemove() {
    removeFromParentAndCleanup(true);
}
