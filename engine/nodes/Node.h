#pragma once
// The scene-graph node: a transform, children ordered by z, and the node's own timers and actions.
//
// Lifecycle contract:
//  - onEnter: the node first (its timers and actions resume), then its children in child order.
//    Layers register their touch and keypad handlers in their own onEnter, before their children enter,
//    so children and later popups are asked first at equal priority.
//  - onEnterTransitionDidFinish: after a scene transition has ended (or right after onEnter without one);
//    node first, then children.
//  - onExitTransitionDidStart: when a transition away from the scene starts; node, then children.
//  - onExit: the node first (timers and actions pause, keeping their elapsed time; handlers
//    unregister), then its children.
//  - cleanup: stops every action and unschedules every timer and update of the node and of its whole
//    subtree. Removing a child with cleanup calls onExit (when running) and then cleanup; without cleanup
//    only onExit, and the child's timers and actions resume when it is added again.
//  - A node's own timers and actions run only while it is running (in the running scene), or after
//    onEnter() was called on it directly (an orphan kept active).
//  - A parent being destroyed releases its children and clears their parent pointers.
//
// Children are ordered by (z, order of arrival); reordering, even to the same z, makes the child the
// newest of its z. Tag 0 is a valid tag; INVALID_TAG (-1) is the default.
// Rotation is in degrees, clockwise positive. Position is the anchor point's place in the parent.

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {

class Action;
class ActionManager;
class Scheduler;
class Touch;

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
};

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- tree -------------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // First child in child order with that tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children in drawing order (z, then arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    // Sorts the children now (done lazily otherwise).
    virtual void sortAllChildren();

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject; }
    // Retained; the previous one is released. nullptr clears.
    void setUserObject(Ref* object);

    virtual void setZOrder(int zOrder);
    int getZOrder() const { return _zOrder; }
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }

    // ---- transform --------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    void setPositionX(float x) { setPosition(Vec2(x, getPosition().y)); }
    void setPositionY(float y) { setPosition(Vec2(getPosition().x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    // Uniform scale; getScale returns scaleX.
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX);
    float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setSkewX(float degrees);
    float getSkewX() const { return _skewX; }
    virtual void setSkewY(float degrees);
    float getSkewY() const { return _skewY; }

    // Visibility is inherited: an invisible node hides (and takes touches from) its whole subtree.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // A 2D view offset applied to the children when visiting: the camera eye's x and y shift the view.
    void setCameraEye(float x, float y, float z);
    void setCameraCenter(float x, float y, float z);
    Vec3 getCameraEye() const { return _cameraEye; }
    Vec3 getCameraCenter() const { return _cameraCenter; }

    // Transform from this node's space (origin at the lower-left of its content box) to its parent's.
    virtual AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // Axis-aligned box of the content rect in the parent's space.
    virtual Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- lifecycle --------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- drawing ----------------------------------------------------------------------------------
    // Visits the subtree: nothing when invisible; else children with z < 0, then draw(), then the rest.
    virtual void visit();
    virtual void draw() {}

    // ---- actions ----------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* manager);

    // ---- timers -----------------------------------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);

    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void update(float dt) override { (void)dt; }

    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f); }
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;

    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Every timer and the update of this node.
    void unscheduleAllSelectors();

    // This node's timers and actions only (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // While a walk over the tree is under way (a visit, a pass of the action manager), a child taken out of
    // its parent is let go of at the end of the frame (autoreleased) instead of at once, so that the walk
    // needs no reference of its own to each node it reaches: a node that removes itself or a sibling in its
    // draw or its action step stays valid until the walk is over. Rendering thread only.
    class TreeWalk {
    public:
        TreeWalk() { ++s_treeWalks; }
        ~TreeWalk() { --s_treeWalks; }
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;
    };

protected:
    Node();

    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty();

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _reorderChildDirty = false;

    int _tag = INVALID_TAG;
    int _zOrder = 0;
    unsigned long long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    float _skewX = 0.f;
    float _skewY = 0.f;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    // Next to the transform's inputs: a frame that moves a node then touches one line of it, not two.
    mutable bool _transformDirty = true;
    Vec3 _cameraEye;
    Vec3 _cameraCenter;
    bool _hasCamera = false;

    mutable AffineTransform _transform;

    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    bool _running = false;
    bool _transitionFinished = false;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;

private:
    static int s_treeWalks;
};

}  // namespace qx
