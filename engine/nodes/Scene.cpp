/*
 * Builds scenes through createWith and sizes each to the director's window size as it is during
 * init.
 */
#include "nodes/Scene.h"

#include "base/Director.h"

namespace qx {

Scene* Scene::create() {
    return createWith(new (std::nothrow) Scene());
}

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace qx
