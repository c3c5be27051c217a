#pragma once
// A parent for particle systems that share one texture (one draw call on a GPU). Systems added to it
// take its texture and know their batch node; anything that is not a particle system is refused
// (logged). The capacity is the number of particles the batch is sized for; more is allowed and logged
// once, since only a GPU buffer would care.

#include <string>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {

class ParticleSystem;
class Texture2D;

class ParticleBatchNode : public Node {
public:
    static constexpr unsigned int kDefaultCapacity = 500;

    // nullptr when the picture cannot be loaded.
    static ParticleBatchNode* create(const std::string& imageFile, unsigned int capacity = kDefaultCapacity);
    static ParticleBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = kDefaultCapacity);
    bool initWithFile(const std::string& imageFile, unsigned int capacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    ~ParticleBatchNode() override;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    Texture2D* getTexture() const { return _texture; }
    // Also given to every system in the batch.
    void setTexture(Texture2D* texture);
    unsigned int getCapacity() const { return _capacity; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    // The particles the systems in the batch may hold together.
    unsigned int getTotalParticles() const;

protected:
    ParticleBatchNode() = default;

private:
    void detachSystems();

    Texture2D* _texture = nullptr;
    unsigned int _capacity = 0;
    bool _overCapacityLogged = false;
    BlendFunc _blendFunc = kBlendFuncAlphaPremultiplied;
};

}  // namespace qx
