/*
 * Keeps the scene tree and drives it: parents own their children, pass lifecycle calls down and
 * visit them in z order. Setters only mark the local transform dirty, and it is rebuilt when next
 * asked for; world transforms are composed on demand by walking up the parents. Callbacks may
 * change the tree while it is being walked, so lifecycle passes run over a retained copy of the
 * child list, while visits rely on a shared stack of slices and on delayed release of removed
 * children. Timers and actions are forwarded to the scheduler and action manager with the node as
 * target, and are added paused while the node is not running.
 */
#include "nodes/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "renderer/Renderer.h"

namespace qx {
namespace {

// One counter serves all nodes, so no two insertions or reorderings share a number and siblings of
// equal z have a definite order. The increment is not synchronised, so calls must stay on one
// thread.
unsigned long long nextOrderOfArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

// Sine and cosine of a clockwise angle in degrees, exact at multiples of 90 so that nested
// right-angle rotations compose without drift.
void clockwiseSinCos(float degrees, double& s, double& c) {
    // fmod keeps the sign of its input, hence the shift into 0 to 360: -450 becomes -90 and then
    // 270, which takes the exact branch below.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) {
        s = 0;
        c = 1;
        return;
    }
    if (d == 90.0) {
        s = -1;
        c = 0;
        return;
    }
    if (d == 180.0) {
        s = 0;
        c = -1;
        return;
    }
    if (d == 270.0) {
        s = 1;
        c = 0;
        return;
    }
    // The angle is negated because sin and cos count counter-clockwise. For 30 degrees clockwise s
    // is -0.5 and c about 0.866.
    double rad = -d * M_PI / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

// Keeps every node of a list alive while callbacks run over it.
struct RetainedSnapshot {
    // The pointers are copied before any callback runs, so later changes to the source list affect
    // neither the loop nor the matching releases.
    explicit RetainedSnapshot(const std::vector<Node*>& nodes) : list(nodes) {
        for (Node* n : list) n->retain();
    }
    ~RetainedSnapshot() {
        for (Node* n : list) n->release();
    }
    std::vector<Node*> list;
};

// The children of every visit under way, one slice per visit: a visit walks a copy of its child list (a
// draw may add or remove children) without an allocation or a reference per child.
std::vector<Node*>& visitSlices() {
    static std::vector<Node*> slices;
    return slices;
}

// A visit reads the first two lines of each child (its table of functions, visibility, children, z): asking
// for them a few children ahead lets the loads of siblings overlap on a tree larger than the caches.
constexpr size_t kVisitAhead = 8;

inline void prefetchVisited(const Node* node) {
    // A prefetch is only a hint and does not fault, so it changes timing and never results. The
    // second address is 64 bytes on, the next line where cache lines have that size.
    __builtin_prefetch(node);
    __builtin_prefetch(reinterpret_cast<const char*>(node) + 64);
}

}  // namespace

// A count and not a flag, because visits nest: the outermost walk must still be seen as running
// after an inner one ends. detachChild() reads it.
int Node::s_treeWalks = 0;

// The node holds its own references to both managers, so they are still there when the destructor
// calls them.
Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    QX_SAFE_RETAIN(_scheduler);
    QX_SAFE_RETAIN(_actionManager);
}

Node::~Node() {
    // Nothing may call a destroyed node later.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    // A child may outlive this node through another reference, so its parent pointer is cleared
    // before the release. No exit hook or cleanup is called on the children here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    QX_SAFE_RELEASE(_userObject);
    QX_SAFE_RELEASE(_scheduler);
    QX_SAFE_RELEASE(_actionManager);
}

Node* Node::create() {
    return createWith(new (std::nothrow) Node());
}

bool Node::init() {
    return true;
}

// ---- tree -----------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // The child's present z and tag are kept. Null is let through to the three-argument overload,
    // which reports it, so an override of that one sees every add.
    addChild(child, child ? child->_zOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild - child is null");
        return;
    }
    // A child has one parent at a time and must be removed before it is added elsewhere. With
    // asserts on this stops the program; with them off the call is logged and ignored.
    if (child->_parent) {
        log("Node::addChild - child already has a parent");
        assert(false && "child already added");
        return;
    }
    if (child == this) {
        log("Node::addChild - a node cannot be its own child");
        return;
    }
    insertChild(child, zOrder);
    child->_tag = tag;
    // The parent must be set before onEnter, so that the child can already use its ancestors and
    // world transform there.
    child->_parent = this;
    child->markTransformDirty();
    // Under a running node the child enters at once; otherwise it waits for this node's onEnter.
    // While a transition is still going on, the finish call reaches the child later, through this
    // node's own.
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    // Each entry of _children stands for one reference, given back in detachChild() or the
    // destructor.
    child->retain();
    child->_zOrder = zOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    _children.push_back(child);
    // Sorting waits for the next getChildren(), so adding a hundred children in a row costs one
    // sort.
    _reorderChildDirty = true;
}

Node* Node::getChildByTag(int tag) const {
    // getChildren() sorts first, so among children with the same tag the one drawn first is
    // returned. The result is not retained for the caller.
    for (Node* child : getChildren()) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // The returned reference is to the live list: adding, removing or sorting children while
    // looping over it can invalidate iterators, which is why callers that run callbacks take a
    // copy.
    if (_reorderChildDirty) const_cast<Node*>(this)->sortAllChildren();
    return _children;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // For example, children with (z, arrival) of (0, 1), (-1, 2) and (0, 3) end up with arrivals
    // 2, 1, 3.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_zOrder != b->_zOrder) return a->_zOrder < b->_zOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This can drop the last reference and destroy the node, so nothing may touch its members
    // after the call.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag - no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The child stays alive through its exit hooks even when they drop the last other reference.
    child->retain();
    // Both exit hooks run while the child is still in the list with its parent set. Without
    // cleanup, its timers and actions stay registered, paused by onExit.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have changed the list: find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        index = it == _children.end() ? _children.size() : static_cast<size_t>(it - _children.begin());
    }
    // If a hook has already removed the child, the index equals the list size and this block is
    // skipped, so the parent's reference is not given back twice.
    if (index < _children.size()) {
        _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
        child->_parent = nullptr;
        // A visit under way may still hold a bare pointer to this child in its slice. Autorelease
        // keeps the child valid past the walk, where a plain release could destroy it at once.
        if (s_treeWalks > 0) {
            child->autorelease();
        } else {
            child->release();
        }
    }
    // Gives back the reference taken at the top, which may destroy the child.
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    RetainedSnapshot snapshot(_children);
    for (Node* child : snapshot.list) {
        // The hooks of an earlier child may have removed this one or moved it to another parent,
        // so its parent is checked again.
        if (child->_parent == this) removeChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->_parent != this) return;
    child->_zOrder = zOrder;
    // A fresh arrival number puts the child last among its z. With A and B both at 0, reordering A
    // to 0 makes it draw after B.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::setZOrder(int zOrder) {
    if (_parent) {
        // The parent has to do it, since its list needs sorting again. Without a parent the value
        // is just stored, and addChild(child) uses it later.
        _parent->reorderChild(this, zOrder);
    } else {
        _zOrder = zOrder;
    }
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // The new object is retained before the old one is released, in case the old one holds the
    // last reference to it.
    QX_SAFE_RETAIN(object);
    QX_SAFE_RELEASE(_userObject);
    _userObject = object;
}

// ---- transform ------------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Only the local matrix is cached, so descendants need no marking: their world transforms are
    // composed afresh on each request.
    _transformDirty = true;
}

void Node::setPosition(const Vec2& position) {
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 by 100 node gives (100, 50).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    // The anchor in points depends on the size, so a resize moves the node's origin in its parent.
    markTransformDirty();
}

void Node::setScale(float scale) {
    // Both fields are written directly, so overrides of setScaleX and setScaleY are not called
    // from here.
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    _visible = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Node::setCameraEye(float x, float y, float z) {
    // visit() uses only x and y of the eye; z and the camera centre are stored and handed back by
    // the getters.
    _cameraEye = {x, y, z};
    _hasCamera = true;
}

void Node::setCameraCenter(float x, float y, float z) {
    _cameraCenter = {x, y, z};
    _hasCamera = true;
}

AffineTransform Node::nodeToParentTransform() const {
    if (!_transformDirty) return _transform;

    // Built as: move the anchor to the origin, scale, skew, rotate (clockwise), move to the position.
    Vec2 anchor = getAnchorPointInPoints();
    // Read through the virtual getter, so a subclass may supply its own position, but the cached
    // matrix follows it only after markTransformDirty().
    Vec2 pos = getPosition();
    // Position now places the lower-left corner of the unrotated, unscaled box, while rotation and
    // scale still turn about the anchor.
    if (_ignoreAnchorPointForPosition) pos += anchor;

    double s, c;
    clockwiseSinCos(_rotation, s, c);
    double kx = _skewX != 0.f ? std::tan(static_cast<double>(_skewX) * M_PI / 180.0) : 0.0;
    double ky = _skewY != 0.f ? std::tan(static_cast<double>(_skewY) * M_PI / 180.0) : 0.0;

    // Linear part L = R * K * S, with K = [[1, kx], [ky, 1]].
    double sx = _scaleX, sy = _scaleY;
    // With R = [[c, -s], [s, c]], the product R * K gives the bracketed terms, and S then scales
    // the x column by sx and the y column by sy. Rotation 90 and scale 2 without skew give m00 =
    // 0, m01 = 2, m10 = -2 and m11 = 0.
    double m00 = (c + -s * ky) * sx;  // x' from x
    double m01 = (c * kx + -s) * sy;  // x' from y
    double m10 = (s + c * ky) * sx;   // y' from x
    double m11 = (s * kx + c) * sy;   // y' from y
    double ax = -anchor.x, ay = -anchor.y;

    AffineTransform t;
    // a and b hold the x column and c and d the y column, so m10 goes to b and m01 to c.
    t.a = static_cast<float>(m00);
    t.b = static_cast<float>(m10);
    t.c = static_cast<float>(m01);
    t.d = static_cast<float>(m11);
    // The anchor must land on the position, so its transformed offset is taken off here. In the
    // example above, a 100 by 50 node with a centred anchor gets tx = pos.x - 50 and ty = pos.y +
    // 100.
    t.tx = static_cast<float>(m00 * ax + m01 * ay + pos.x);
    t.ty = static_cast<float>(m10 * ax + m11 * ay + pos.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::parentToNodeTransform() const {
    // A scale of zero flattens the matrix so that it has no inverse; conversions into node space
    // need both scales non-zero.
    return nodeToParentTransform().invert();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The order matters: the node's own transform applies first, then each parent's outwards
        // to the root.
        t = t.concat(p->nodeToParentTransform());
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // On a 200 by 100 node with a centred anchor, the node-space point (100, 50) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives (0, 0), which looks the same as a touch on the origin.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::boundingBox() const {
    Rect rect(0.f, 0.f, _contentSize.width, _contentSize.height);
    // Covers this node's own content box and not its children. A 100 by 50 node turned by 90
    // degrees gives a box 50 wide and 100 high.
    return nodeToParentTransform().applyToRect(rect);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void Node::onEnter() {
    _transitionFinished = false;
    // Set before anything else is called, so a child added from another child's onEnter enters at
    // once through addChild().
    _running = true;
    resumeSchedulerAndActions();
    RetainedSnapshot snapshot(getChildren());
    for (Node* child : snapshot.list) {
        // A child that has already entered is skipped, and so is one that an earlier sibling's
        // hook took away; neither gets a second or stray onEnter.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the copy is taken: a child added by one of the callbacks gets its finish call
    // from addChild() and is not in the copy, so it is called once.
    _transitionFinished = true;
    RetainedSnapshot snapshot(getChildren());
    for (Node* child : snapshot.list) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    RetainedSnapshot snapshot(getChildren());
    for (Node* child : snapshot.list) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added by one of their hooks does not enter a
    // node that is on its way out.
    _running = false;
    _transitionFinished = false;
    RetainedSnapshot snapshot(getChildren());
    for (Node* child : snapshot.list) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    RetainedSnapshot snapshot(getChildren());
    // There is no parent check here, so a child that an earlier sibling's cleanup detached is
    // still cleaned; the snapshot keeps it valid.
    for (Node* child : snapshot.list) child->cleanup();
}

// ---- drawing --------------------------------------------------------------------------------------

void Node::visit() {
    if (!isVisible()) return;
    // The same walk happens whether or not a target is bound; only the transforms are skipped, so a
    // frame's logic never depends on drawing.
    Renderer* renderer = Renderer::getInstance();
    // Read once, so that every push below has its pop even if a draw changes the renderer's state.
    const bool drawing = renderer->isActive();
    if (drawing) renderer->pushTransform(nodeToParentTransform());
    // Raises the walk count until the function returns by either path, which covers the bare
    // pointers in the slices.
    TreeWalk walk;
    if (_children.empty()) {
        // Most nodes are leaves (sprites, labels, particles): nothing to order, slice or view around.
        draw();
        if (drawing) renderer->popTransform();
        return;
    }
    // The camera eye shifts the view of the children only (a scrolled layer under a fixed HUD).
    const bool camera = drawing && _hasCamera && (_cameraEye.x != 0.f || _cameraEye.y != 0.f);
    // An eye at (100, 0) gives tx = -100, so the children appear 100 units further left while this
    // node's own draw stays put.
    AffineTransform view;
    view.tx = -_cameraEye.x;
    view.ty = -_cameraEye.y;

    std::vector<Node*>& slices = visitSlices();
    const std::vector<Node*>& children = getChildren();
    // The slices work as a stack. With three children this visit holds 0 to 2; a child with two of
    // its own pushes 3 and 4, then cuts back to 3 before returning.
    const size_t first = slices.size();
    slices.insert(slices.end(), children.begin(), children.end());
    const size_t end = slices.size();
    // Indexes: the visits of the children push their own slices and may move the storage.
    size_t i = first;
    // The first eight children are requested here, and each later step requests the one eight
    // places ahead.
    for (size_t k = i; k < end && k < i + kVisitAhead; ++k) prefetchVisited(slices[k]);
    if (camera) renderer->pushTransform(view);
    // The copy is sorted, so the negative z values come first and the loop stops at the first
    // child that belongs in front of draw().
    for (; i < end && slices[i]->_zOrder < 0; ++i) {
        if (i + kVisitAhead < end) prefetchVisited(slices[i + kVisitAhead]);
        slices[i]->visit();
    }
    if (camera) renderer->popTransform();
    // The camera view is popped around this call, because it applies to the children and not to
    // the node itself.
    draw();
    if (camera) renderer->pushTransform(view);
    for (; i < end; ++i) {
        if (i + kVisitAhead < end) prefetchVisited(slices[i + kVisitAhead]);
        slices[i]->visit();
    }
    if (camera) renderer->popTransform();
    // Shrinking keeps the vector's capacity, so later visits rarely allocate.
    slices.resize(first);
    if (drawing) renderer->popTransform();
}

// ---- actions --------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction - action is null");
        return nullptr;
    }
    // An action given to a node that is not running is added paused, and the resume in onEnter
    // starts it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

void Node::setActionManager(ActionManager* manager) {
    if (manager == _actionManager) return;
    // Must come before the switch, since it goes through the current manager. Actions are dropped
    // and not carried over to the new one.
    stopAllActions();
    QX_SAFE_RETAIN(manager);
    QX_SAFE_RELEASE(_actionManager);
    _actionManager = manager;
}

// ---- timers ---------------------------------------------------------------------------------------

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == _scheduler) return;
    // Timers are registered with the old scheduler, so they are removed while it is still the
    // current one; they are not moved.
    unscheduleAllSelectors();
    QX_SAFE_RETAIN(scheduler);
    QX_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

void Node::scheduleUpdateWithPriority(int priority) {
    _scheduler->scheduleUpdateForTarget(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdateForTarget(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->scheduleSelector(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // Repeat counts the calls after the first, so 0 means a single call once the delay has passed.
    schedule(selector, 0.f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    _scheduler->unscheduleSelector(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Function objects cannot be compared with one another, so the key together with this node
    // names the timer for unschedule() and isScheduled().
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() {
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    // A pause made by hand lasts only until the next onEnter, which resumes both managers for this
    // node.
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

}  // namespace qx
