/*
 * Groups particle systems under one parent and keeps them on one shared, retained texture. Both
 * factories end in initWithTexture(), which needs a non-null texture and sets it before a system
 * can join. addChild() hands a system the texture, the blend function and a back pointer to the
 * batch; removeChild(), removeAllChildrenWithCleanup() and the destructor clear that pointer
 * again, so a system that lives on does not refer to a batch it has left.
 */
#include "particles/ParticleBatchNode.h"

#include "base/Log.h"
#include "particles/ParticleSystem.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, unsigned int capacity) {
    ParticleBatchNode* batch = new (std::nothrow) ParticleBatchNode();
    if (batch && batch->initWithFile(imageFile, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    ParticleBatchNode* batch = new (std::nothrow) ParticleBatchNode();
    if (batch && batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

bool ParticleBatchNode::initWithFile(const std::string& imageFile, unsigned int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        log("ParticleBatchNode: cannot load \"%s\"", imageFile.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!texture) {
        log("ParticleBatchNode::initWithTexture - texture is null");
        return false;
    }
    if (!Node::init()) return false;
    setTexture(texture);
    _capacity = capacity;
    return true;
}

ParticleBatchNode::~ParticleBatchNode() {
    // Systems kept alive elsewhere must not point at a batch that is gone.
    detachSystems();
    QX_SAFE_RELEASE(_texture);
}

// Clears only back pointers that name this batch; a system registered with another batch keeps its
// own.
void ParticleBatchNode::detachSystems() {
    for (Node* child : _children) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) {
            if (system->getBatchNode() == this) system->setBatchNode(nullptr);
        }
    }
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        log("ParticleBatchNode::addChild - %s", child ? "only particle systems can be added" : "child is null");
        return;
    }
    if (system->getParent()) {
        Node::addChild(child, zOrder, tag);  // logs and refuses
        return;
    }
    // Joining overwrites the texture and blend function the system had before.
    system->setTexture(_texture);
    system->setBlendFunc(_blendFunc);
    system->setBatchNode(this);
    Node::addChild(child, zOrder, tag);
    // Checked after the base call so that the new system is counted: with a capacity of 500,
    // systems of 300 and 250 log a total of 550 when the second one joins.
    if (!_overCapacityLogged && getTotalParticles() > _capacity) {
        _overCapacityLogged = true;
        log("ParticleBatchNode: %u particles exceed the capacity of %u", getTotalParticles(), _capacity);
    }
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    // Tested before the base removal, while the child's parent is still this node. A child of some
    // other parent keeps its batch pointer.
    if (system && system->getParent() == this && system->getBatchNode() == this) system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    detachSystems();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleBatchNode::setTexture(Texture2D* texture) {
    // Null is ignored, so a batch that has a texture cannot go back to having none.
    if (!texture || texture == _texture) return;
    texture->retain();
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
    for (Node* child : _children) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setTexture(texture);
    }
}

unsigned int ParticleBatchNode::getTotalParticles() const {
    unsigned int total = 0;
    for (Node* child : _children) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) total += system->getTotalParticles();
    }
    return total;
}

}  // namespace qx
