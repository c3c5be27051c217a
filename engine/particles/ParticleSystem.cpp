/*
 * Simulates an emitter and draws its particles as dots. update() ages and moves the live ones
 * first, which frees places in the pool, then emits new ones while the system is active, and last
 * removes the node if that was asked for. Each particle stores the emitter's anchor at its birth
 * and an offset from it; currentAnchor() and anchorToNodeTransform() must therefore agree on the
 * space used for each position type. Settings such as life, speed and colour act at birth, while
 * gravity, mode and position type also affect particles already alive.
 */
#include "particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Random.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "particles/ParticlePlist.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace qx {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
// Frame clocks are sums of float dts; a duration reached within a microsecond counts as reached.
constexpr double kClockEpsilon = 1e-6;

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

Color4F spread(const Color4F& base, const Color4F& var, Random* random) {
    // Fixed evaluation order: the same seed must give the same colours on every compiler.
    float r = clamp01(base.r + var.r * random->nextMinus1To1());
    float g = clamp01(base.g + var.g * random->nextMinus1To1());
    float b = clamp01(base.b + var.b * random->nextMinus1To1());
    float a = clamp01(base.a + var.a * random->nextMinus1To1());
    return Color4F(r, g, b, a);
}

// A component of 0.5 becomes 127.5 and rounds to 128. The clamp matters because summed per-frame
// colour steps can end slightly outside 0 to 1, where the byte conversion would wrap around.
GLubyte toByte(float component) {
    return static_cast<GLubyte>(std::lround(clamp01(component) * 255.f));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::init() {
    return initWithTotalParticles(150);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    if (plistFile.empty() || !files->isFileExist(fullPath)) {
        log("ParticleSystem: particle list \"%s\" not found", plistFile.c_str());
        return false;
    }
    Dictionary* dictionary = Plist::parseDictionary(files->getStringFromFile(fullPath));
    // "fx/fire.plist" gives the folder "fx/". The slash is kept because ParticlePlist joins folder
    // and file name directly.
    const size_t slash = fullPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    _plistFile = fullPath;
    if (!ParticlePlist::apply(this, dictionary, folder, fullPath)) {
        _plistFile.clear();
        return false;
    }
    return true;
}

bool ParticleSystem::initWithDictionary(Dictionary* dictionary, const std::string& folder) {
    return ParticlePlist::apply(this, dictionary, folder, "");
}

// The copy starts empty and active: it takes over settings, position and the shared texture, but
// not the live particles, the clocks, the batch node or the auto-remove flag.
bool ParticleSystem::initWithSettingsOf(const ParticleSystem* other) {
    if (!other) {
        log("ParticleSystem::initWithSettingsOf - the other system is null");
        return false;
    }
    // Has to come before the copies, since it puts duration, mode and position type back to their
    // defaults.
    if (!initWithTotalParticles(other->_totalParticles)) return false;
    _plistFile = other->_plistFile;
    _mode = other->_mode;
    _positionType = other->_positionType;
    _duration = other->_duration;
    _emissionRate = other->_emissionRate;
    _sourcePosition = other->_sourcePosition;
    _posVar = other->_posVar;
    _life = other->_life;
    _lifeVar = other->_lifeVar;
    _angle = other->_angle;
    _angleVar = other->_angleVar;
    _startSize = other->_startSize;
    _startSizeVar = other->_startSizeVar;
    _endSize = other->_endSize;
    _endSizeVar = other->_endSizeVar;
    _startSpin = other->_startSpin;
    _startSpinVar = other->_startSpinVar;
    _endSpin = other->_endSpin;
    _endSpinVar = other->_endSpinVar;
    _startColor = other->_startColor;
    _startColorVar = other->_startColorVar;
    _endColor = other->_endColor;
    _endColorVar = other->_endColorVar;
    _gravity = other->_gravity;
    _speed = other->_speed;
    _speedVar = other->_speedVar;
    _tangentialAccel = other->_tangentialAccel;
    _tangentialAccelVar = other->_tangentialAccelVar;
    _radialAccel = other->_radialAccel;
    _radialAccelVar = other->_radialAccelVar;
    _rotationIsDir = other->_rotationIsDir;
    _startRadius = other->_startRadius;
    _startRadiusVar = other->_startRadiusVar;
    _endRadius = other->_endRadius;
    _endRadiusVar = other->_endRadiusVar;
    _rotatePerSecond = other->_rotatePerSecond;
    _rotatePerSecondVar = other->_rotatePerSecondVar;
    _blendFunc = other->_blendFunc;
    setPosition(other->getPosition());
    setTexture(other->_texture);
    return true;
}

// Empties the pool, restarts the clocks and resets duration, mode, position type and auto-remove.
// Life, emission rate, colours and the texture keep whatever they held.
bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!Node::init()) return false;
    if (numberOfParticles > kMaxTotalParticles) {
        log("ParticleSystem: %u particles asked, limited to %u", numberOfParticles, kMaxTotalParticles);
        numberOfParticles = kMaxTotalParticles;
    }
    _totalParticles = numberOfParticles;
    // A second init (a system made with the default 150, then from a list of 8) must not keep the first
    // pool: the particles of many small systems would lie a page apart.
    _particles.clear();
    _particles.shrink_to_fit();
    // Larger pools begin with room for 1024 and grow on demand, so a high total costs little
    // memory until it is used.
    _particles.reserve(std::min(numberOfParticles, 1024u));
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    _duration = DURATION_INFINITY;
    _mode = Mode::GRAVITY;
    _positionType = PositionType::FREE;
    _autoRemoveOnFinish = false;
    return true;
}

ParticleSystem::~ParticleSystem() {
    QX_SAFE_RELEASE(_texture);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Here rather than in init: a clean-up unschedules everything, and a system added again must run.
    scheduleUpdateWithPriority(1);
}

// ---- control ---------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    _active = false;
    if (_duration >= 0.f) _elapsed = _duration;
    _emitCounter = 0.0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0;
    _emitCounter = 0.0;
    // Marked dead rather than erased: the next updateParticles() removes them, and the emission in
    // that same update() can already refill the pool.
    for (Particle& particle : _particles) particle.timeToLive = 0.f;
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    _particles.emplace_back();
    initParticle(_particles.back(), currentAnchor());
    return true;
}

void ParticleSystem::setEmissionRate(float rate) {
    if (!(rate >= 0.f)) {
        log("ParticleSystem::setEmissionRate - bad rate %g, using 0", static_cast<double>(rate));
        rate = 0.f;
    }
    _emissionRate = rate;
}

void ParticleSystem::setTotalParticles(unsigned int total) {
    if (total > kMaxTotalParticles) {
        log("ParticleSystem::setTotalParticles - %u particles asked, limited to %u", total, kMaxTotalParticles);
        total = kMaxTotalParticles;
    }
    _totalParticles = total;
    // Shrinking drops the surplus at once from the end of the pool, which is not in order of age
    // because updateParticles() reorders it. The emission rate is not adjusted to the new total.
    if (_particles.size() > total) _particles.resize(total);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    QX_SAFE_RETAIN(texture);
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    _blendFunc = additive ? BlendFunc{QX_GL_SRC_ALPHA, QX_GL_ONE} : kBlendFuncAlphaPremultiplied;
}

// Needs both factors, whereas draw() goes by the destination factor alone: a system set to ONE,
// ONE is drawn as additive yet returns false here.
bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc.src == QX_GL_SRC_ALPHA && _blendFunc.dst == QX_GL_ONE;
}

// ---- simulation ------------------------------------------------------------------------------------

Vec2 ParticleSystem::currentAnchor() const {
    // The emitter's place in the space its particles are anchored to: the world for FREE, the
    // parent for RELATIVE, and the node itself for GROUPED, where the anchor is simply zero.
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getPosition();
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

AffineTransform ParticleSystem::anchorToNodeTransform() const {
    // Leads from the anchor's space back to the node's present one. A FREE particle born at world
    // x 100, whose emitter has since moved to 130 without rotation or scale, has its anchor at -30
    // in node space, which is still 100 in the world.
    switch (_positionType) {
        case PositionType::FREE:
            return worldToNodeTransform();
        case PositionType::RELATIVE:
            return parentToNodeTransform();
        case PositionType::GROUPED:
            break;
    }
    return AffineTransform::IDENTITY;
}

Vec2 ParticleSystem::getParticlePosition(size_t index) const {
    // An index is good only until the next update, since the slot of a dead particle is refilled
    // from the end of the pool.
    if (index >= _particles.size()) {
        log("ParticleSystem::getParticlePosition - index %zu out of %zu", index, _particles.size());
        return Vec2::ZERO;
    }
    const Particle& particle = _particles[index];
    if (_positionType == PositionType::GROUPED) return particle.pos;
    return anchorToNodeTransform().apply(particle.startPos) + particle.pos;
}

void ParticleSystem::initParticle(Particle& p, const Vec2& anchor) {
    // The random draws follow a fixed order so that a seed repeats the same particles; adding,
    // dropping or moving a draw changes the values that follow.
    Random* random = Random::getInstance();

    p.timeToLive = std::max(0.f, _life + _lifeVar * random->nextMinus1To1());
    // A life of zero gives a rate of 0 instead of a division by zero; such a particle is removed
    // at the next update.
    const float perSecond = p.timeToLive > 0.f ? 1.f / p.timeToLive : 0.f;

    float dx = _posVar.x * random->nextMinus1To1();
    float dy = _posVar.y * random->nextMinus1To1();
    p.pos = _sourcePosition + Vec2(dx, dy);
    p.startPos = anchor;

    Color4F start = spread(_startColor, _startColorVar, random);
    Color4F end = spread(_endColor, _endColorVar, random);
    p.color = start;
    // The whole change is spread over the life as a rate per second: red going from 1 to 0 in 2
    // seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                           (end.a - start.a) * perSecond);

    const float startSize = std::max(0.f, _startSize + _startSizeVar * random->nextMinus1To1());
    p.size = startSize;
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, _endSize + _endSizeVar * random->nextMinus1To1());
        p.deltaSize = (endSize - startSize) * perSecond;
    }

    const float startSpin = _startSpin + _startSpinVar * random->nextMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * random->nextMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    const float angle = (_angle + _angleVar * random->nextMinus1To1()) * kDegToRad;
    if (_mode == Mode::GRAVITY) {
        const float speed = _speed + _speedVar * random->nextMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * random->nextMinus1To1();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * random->nextMinus1To1();
        // Replaces the start spin drawn above; a heading of (0, 1) gives -90 degrees.
        if (_rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        const float startRadius = _startRadius + _startRadiusVar * random->nextMinus1To1();
        const float endRadius = _endRadius + _endRadiusVar * random->nextMinus1To1();
        // The position drawn above becomes the centre of the circle and the real position is
        // derived from it. The minus signs put the particle opposite its angle: angle 0 and radius
        // 10 place it at x -10 from the centre.
        p.centre = p.pos;
        p.radius = startRadius;
        p.deltaRadius = _endRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.f : (endRadius - startRadius) * perSecond;
        p.angle = angle;
        p.radiansPerSecond = (_rotatePerSecond + _rotatePerSecondVar * random->nextMinus1To1()) * kDegToRad;
        p.pos = p.centre + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
}

void ParticleSystem::updateParticles(float dt) {
    // Locals: particles are floats too, so every store through a particle would make the compiler load
    // the system's own fields again.
    const bool gravityMode = _mode == Mode::GRAVITY;
    const bool spinFollowsPath = gravityMode && _rotationIsDir;
    const Vec2 gravity = _gravity;
    Particle* const particles = _particles.data();
    size_t count = _particles.size();
    size_t i = 0;
    while (i < count) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Order does not matter for drawing dots; swap-and-pop keeps the update linear.
            if (i + 1 != count) p = particles[count - 1];
            --count;
            // i is not advanced, because the slot now holds the former last particle, which still
            // needs this frame's step. With 5 particles and index 2 dying, index 4 moves to 2, the
            // count drops to 4 and index 2 is handled again.
            continue;
        }
        if (gravityMode) {
            if (p.radialAccel != 0.f || p.tangentialAccel != 0.f) {
                Vec2 radial;
                const float length = p.pos.length();
                // The offset is measured from the anchor, so radial acceleration points away from
                // the anchor, and the length test avoids a division by zero right on it.
                if (length > 0.f) radial = p.pos / length;
                // The outward direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
                Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
                radial = radial * p.radialAccel;
                p.dir += (radial + tangential + gravity) * dt;
            } else {
                // Both accelerations at zero add exactly nothing: no square root for the usual puff.
                p.dir += gravity * dt;
            }
            p.pos += p.dir * dt;
            if (spinFollowsPath) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.centre + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        if (!spinFollowsPath) p.rotation += p.deltaRotation * dt;
        ++i;
    }
    _particles.erase(_particles.begin() + static_cast<std::ptrdiff_t>(count), _particles.end());
}

void ParticleSystem::emit(float dt) {
    _elapsed += dt;
    if (_emissionRate > 0.f && !isFull()) {
        // A full pool does not bank time: emission resumes at the rate, not in a burst.
        _emitCounter += dt;
        // At 50 particles a second the interval is 0.02; from an empty counter, a frame of 0.05
        // gives 2 births and leaves 0.01 for the next frame.
        const double interval = 1.0 / static_cast<double>(_emissionRate);
        // The emitter does not move while it emits: one walk up the tree for the frame's births.
        bool anchored = false;
        Vec2 anchor;
        // The tolerance, a millionth of the interval, keeps rounding from pushing a due birth into
        // the next frame. It can leave the counter a hair below zero, which is put right after the
        // loop.
        while (!isFull() && _emitCounter + kClockEpsilon * interval >= interval) {
            if (!anchored) {
                anchor = currentAnchor();
                anchored = true;
            }
            _particles.emplace_back();
            initParticle(_particles.back(), anchor);
            _emitCounter -= interval;
        }
        if (_emitCounter < 0.0) _emitCounter = 0.0;
    }
    // Tested after the births, so the update that reaches the duration still emits, and a duration
    // of 0 emits for one update.
    if (_duration != DURATION_INFINITY && _elapsed + kClockEpsilon >= _duration) stopSystem();
}

void ParticleSystem::update(float dt) {
    updateParticles(dt);
    if (_active) emit(dt);
    // Waits until the last particle has died. This stays the final step because the removal may
    // destroy the system, after which no member can be touched.
    if (_autoRemoveOnFinish && !_active && _particles.empty() && _parent) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive() || _particles.empty()) return;
    const bool grouped = _positionType == PositionType::GROUPED;
    const AffineTransform toNode = anchorToNodeTransform();
    // Particle colours are straight alpha: additive systems add, everything else blends over.
    const BlendFunc blend =
        _blendFunc.dst == QX_GL_ONE ? BlendFunc{QX_GL_SRC_ALPHA, QX_GL_ONE} : kBlendFuncAlphaNonPremultiplied;
    for (const Particle& p : _particles) {
        // Only the anchor goes through the transform; the offset is added as it is, already
        // counted in node space.
        const Vec2 at = grouped ? p.pos : toNode.apply(p.startPos) + p.pos;
        renderer->drawDot(at, p.size * 0.5f,
                          Color4B(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)), blend);
    }
}

}  // namespace qx
