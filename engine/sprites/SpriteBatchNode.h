#pragma once
// A parent for many sprites of one texture (on a GPU they would go out in one draw call). Its children
// must be sprites of its texture: any other child is logged and refused. The capacity is a hint that
// grows as children arrive. Drawing is the children's own; the node itself shows nothing.

#include <string>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned int DEFAULT_CAPACITY = 29;

    // nullptr when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& filename, unsigned int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& filename, unsigned int capacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return _texture; }
    // Refused (logged) while children of the old texture are in the batch.
    void setTexture(Texture2D* texture);
    unsigned int getCapacity() const { return _capacity; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    // Batch nodes alive in the process: while there are none, no node is one, and a sprite that changes its
    // picture need not ask what its parent is.
    static int liveCount();

protected:
    SpriteBatchNode();

private:
    Texture2D* _texture = nullptr;
    unsigned int _capacity = DEFAULT_CAPACITY;
    BlendFunc _blend = kBlendFuncAlphaPremultiplied;
};

}  // namespace qx
