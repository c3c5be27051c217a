#pragma once
// A particle emitter: spawns particles at an emission rate up to a total, moves them (gravity mode:
// velocity, gravity, radial and tangential acceleration; radius mode: circling a centre while the
// radius shrinks or grows) and fades their size, spin and colour over their life.
//
// Timing contract (the clock is the frame dt of the per-frame update, which runs while the system is
// in the running scene):
//  - Each frame first ages the living particles by dt (those whose life has run out are removed), then
//    the emitter's clock advances by dt and the particles due by the emission rate are born; newborn
//    particles start ageing in the next frame, so a particle of life L is removed L seconds after the
//    frame it was born in.
//  - A system with a duration stops emitting in the first frame whose clock reaches the duration
//    (DURATION_INFINITY never stops). stopSystem stops at once; living particles finish their lives.
//  - With auto-remove on, the system removes itself from its parent (with clean-up) in the first frame
//    in which it is inactive and has no particle left: at duration + the longest life.
//  - resetSystem restarts the emitter's clock at 0 and makes it active; the particles alive then end in
//    the next frame.
//
// Position types (where living particles are when the emitter moves):
//  - FREE: they stay where they were born in the world (trails);
//  - RELATIVE: they stay put in the emitter's parent, following the parent but not the emitter;
//  - GROUPED: they move with the emitter.
//
// Randomness comes from the engine's own generator (base/Random.h), so a fixed seed replays a system
// exactly. The node's content size stays (0, 0): positions are relative to the node's position.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {

class Dictionary;
class ParticleBatchNode;
class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.f;
    // More particles than this in one system are refused (logged): a typo must not eat the memory.
    static constexpr unsigned int kMaxTotalParticles = 100000;

    struct Particle {
        // Offset from the emission anchor, in the emitter's space.
        Vec2 pos;
        // Where the emission anchor was at birth: world space (FREE), parent space (RELATIVE), unused
        // (GROUPED).
        Vec2 startPos;
        Color4F color;
        Color4F deltaColor;
        float size = 0.f;
        float deltaSize = 0.f;
        float rotation = 0.f;
        float deltaRotation = 0.f;
        float timeToLive = 0.f;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // Radius mode (angles in radians): the centre the particle circles, in the emitter's space.
        Vec2 centre;
        float angle = 0.f;
        float radiansPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    // From a particle property list found through the file utilities; nullptr when the file is
    // missing or is not a particle list.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    // 150 particles, nothing else set.
    bool init() override;
    virtual bool initWithFile(const std::string& plistFile);
    // folder: where a relative texture name is looked up first ("" for none).
    virtual bool initWithDictionary(Dictionary* dictionary, const std::string& folder = "");
    // As made from the same list as other: its emitter and particle settings, place, list name, texture
    // (whole) and blend, but no particles and a clock at 0. A game that makes a system per event keeps one
    // made from the list and copies it: reading a list's fifty keys and looking for its picture takes
    // microseconds a system.
    bool initWithSettingsOf(const ParticleSystem* other);
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    ~ParticleSystem() override;

    void onEnter() override;
    void update(float dt) override;
    // Dots in each particle's colour and size while the renderer has a target.
    void draw() override;

    // ---- control ----------------------------------------------------------------------------------
    void stopSystem();
    void resetSystem();
    // Emitting (false once the duration has passed or after stopSystem).
    bool isActive() const { return _active; }
    bool isFull() const { return _particles.size() >= _totalParticles; }
    unsigned int getParticleCount() const { return static_cast<unsigned int>(_particles.size()); }
    // Spawns one particle now; false when the system is full.
    bool addParticle();
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // ---- emitter ----------------------------------------------------------------------------------
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    // Seconds of emission; DURATION_INFINITY for an endless emitter.
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // Seconds since the emitter started (or was reset).
    float getElapsed() const { return static_cast<float>(_elapsed); }
    // Particles per second; 0 pauses the emission without stopping the system.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate);
    unsigned int getTotalParticles() const { return _totalParticles; }
    // Fewer than are alive drops the newest ones.
    void setTotalParticles(unsigned int total);
    // Where particles are born, in the emitter's space, and the spread around it.
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }

    // ---- particles --------------------------------------------------------------------------------
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    // Direction of emission in degrees, counter-clockwise from +x.
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    // START_SIZE_EQUAL_TO_END_SIZE keeps every particle at its start size.
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    // Spin in degrees.
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    // Components 0..1; the results are clamped to 0..1.
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }

    // ---- gravity mode -----------------------------------------------------------------------------
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float accelVar) { _tangentialAccelVar = accelVar; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float accelVar) { _radialAccelVar = accelVar; }
    // Each particle's spin follows its direction of travel.
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool value) { _rotationIsDir = value; }

    // ---- radius mode ------------------------------------------------------------------------------
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float radius) { _startRadius = radius; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float radiusVar) { _startRadiusVar = radiusVar; }
    // START_RADIUS_EQUAL_TO_END_RADIUS keeps the start radius.
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float radius) { _endRadius = radius; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float radiusVar) { _endRadiusVar = radiusVar; }
    // Degrees per second.
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float degrees) { _rotatePerSecondVar = degrees; }

    // ---- picture ----------------------------------------------------------------------------------
    Texture2D* getTexture() const { return _texture; }
    // Retained; nullptr clears.
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    // Additive is (SRC_ALPHA, ONE); turning it off restores the alpha blend of the texture's kind.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;
    // Set by the batch node the system is added to (not retained).
    ParticleBatchNode* getBatchNode() const { return _batchNode; }
    void setBatchNode(ParticleBatchNode* batchNode) { _batchNode = batchNode; }
    // The list it was made from, "" otherwise.
    const std::string& getPlistFile() const { return _plistFile; }

    // ---- inspection -------------------------------------------------------------------------------
    const std::vector<Particle>& getParticles() const { return _particles; }
    // Where the particle is now in the emitter's node space (what draw() uses).
    Vec2 getParticlePosition(size_t index) const;

protected:
    ParticleSystem() = default;

    // anchor: currentAnchor() at the birth.
    void initParticle(Particle& particle, const Vec2& anchor);
    void updateParticles(float dt);
    void emit(float dt);
    // The emission anchor in the space the position type keeps particles in.
    Vec2 currentAnchor() const;
    // Maps an anchor of that space back into node space, for drawing.
    AffineTransform anchorToNodeTransform() const;

    std::vector<Particle> _particles;
    std::string _plistFile;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    bool _removed = false;
    double _elapsed = 0.0;
    double _emitCounter = 0.0;

    Mode _mode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0.f;
    unsigned int _totalParticles = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;

    float _life = 0.f, _lifeVar = 0.f;
    float _angle = 0.f, _angleVar = 0.f;
    float _startSize = 0.f, _startSizeVar = 0.f;
    float _endSize = 0.f, _endSizeVar = 0.f;
    float _startSpin = 0.f, _startSpinVar = 0.f;
    float _endSpin = 0.f, _endSpinVar = 0.f;
    Color4F _startColor{1.f, 1.f, 1.f, 1.f};
    Color4F _startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F _endColor{1.f, 1.f, 1.f, 1.f};
    Color4F _endColorVar{0.f, 0.f, 0.f, 0.f};

    Vec2 _gravity;
    float _speed = 0.f, _speedVar = 0.f;
    float _tangentialAccel = 0.f, _tangentialAccelVar = 0.f;
    float _radialAccel = 0.f, _radialAccelVar = 0.f;
    bool _rotationIsDir = false;

    float _startRadius = 0.f, _startRadiusVar = 0.f;
    float _endRadius = 0.f, _endRadiusVar = 0.f;
    float _rotatePerSecond = 0.f, _rotatePerSecondVar = 0.f;

    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = kBlendFuncAlphaPremultiplied;
    ParticleBatchNode* _batchNode = nullptr;
};

}  // namespace qx
