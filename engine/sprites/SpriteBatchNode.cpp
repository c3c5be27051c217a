/*
 * Parents sprites that share one texture and guards that rule from its side: addChild checks each
 * newcomer and setTexture checks the children already present, while Sprite::setTexture refuses
 * changes from the child's side. A process-wide count of live nodes, kept by the constructor and
 * destructor, lets sprites skip the parent check when there are no batches.
 */
#include "sprites/SpriteBatchNode.h"

#include <atomic>

#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

namespace qx {
namespace {

std::atomic<int> g_liveBatchNodes{0};

}  // namespace

SpriteBatchNode::SpriteBatchNode() {
    // Counted in the constructor, so a node that then fails to initialise is counted too, until
    // create() deletes it and the destructor takes it off again. Relaxed order is enough because
    // the number guards no other data.
    g_liveBatchNodes.fetch_add(1, std::memory_order_relaxed);
}

int SpriteBatchNode::liveCount() {
    return g_liveBatchNodes.load(std::memory_order_relaxed);
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned int capacity) {
    SpriteBatchNode* node = new (std::nothrow) SpriteBatchNode();
    if (node && node->initWithFile(filename, capacity)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    SpriteBatchNode* node = new (std::nothrow) SpriteBatchNode();
    if (node && node->initWithTexture(texture, capacity)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, unsigned int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!texture) {
        log("SpriteBatchNode::initWithTexture - no texture");
        return false;
    }
    if (!Node::init()) return false;
    // Retained before the old texture is released, so initialising again with the same texture
    // cannot free it.
    texture->retain();
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
    // A capacity of 0 means the default.
    _capacity = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    g_liveBatchNodes.fetch_sub(1, std::memory_order_relaxed);
    QX_SAFE_RELEASE(_texture);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (!texture) {
        log("SpriteBatchNode::setTexture - no texture");
        return;
    }
    for (Node* child : getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // Children were admitted with the batch's texture and cannot leave it while they are
        // inside, so in practice the batch has to be emptied before its texture changes.
        if (sprite && sprite->getTexture() != texture) {
            log("SpriteBatchNode::setTexture - refused: children show the old texture");
            return;
        }
    }
    texture->retain();
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        Node::addChild(child, zOrder, tag);  // logs the null child
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode::addChild - refused: only sprites can join a batch");
        return;
    }
    if (sprite->getTexture() != _texture) {
        log("SpriteBatchNode::addChild - refused: the sprite's texture is not the batch's");
        return;
    }
    // The capacity is adjusted after the child has joined, from the real child count. In integer
    // arithmetic the 30th child takes 29 to (29 + 1) * 4 / 3 = 40. The added 1 keeps small values
    // moving: 1 becomes 2, where 1 * 4 / 3 would stay at 1.
    Node::addChild(child, zOrder, tag);
    // Grows by a third, as a quad buffer would, so a stream of additions reallocates seldom.
    while (getChildrenCount() > _capacity) _capacity = (_capacity + 1) * 4 / 3;
}

}  // namespace qx
