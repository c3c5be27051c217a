#include "actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "actions/Action.h"
#include "actions/ActionSupport.h"
#include "base/Log.h"
#include "nodes/Node.h"

namespace qx {

struct ActionManager::Entry {
    Action* action = nullptr;  // retained until swept
    uint64_t firstPass = 0;
    bool paused = false;
    bool removed = false;
};

namespace {

// The entries of one target: the first two inside the record itself (most nodes run one or two actions, and
// the frame's walk then reads them with the record), more in a block of their own. Grows by push_back,
// shrinks by resize; an index stays valid across a push_back, a reference does not.
template <typename T>
class EntryList {
public:
    EntryList() = default;
    ~EntryList() {
        if (_data != _local) delete[] _data;
    }
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    const T* data() const { return _data; }
    bool isInline() const { return _data == _local; }

    void push_back(const T& value) {
        if (_size == _capacity) grow();
        _data[_size++] = value;
    }
    // Only shrinks.
    void resize(size_t size) {
        if (size < _size) _size = size;
    }

private:
    static constexpr size_t kInline = 2;

    void grow() {
        const size_t capacity = _capacity * 2;
        T* data = new T[capacity];
        std::copy(_data, _data + _size, data);
        if (_data != _local) delete[] _data;
        _data = data;
        _capacity = capacity;
    }

    T _local[kInline];
    T* _data = _local;
    size_t _size = 0;
    size_t _capacity = kInline;
};

}  // namespace

struct ActionManager::TargetActions {
    Node* target = nullptr;
    size_t live = 0;
    bool pausedMark = false;
    bool detached = false;     // no longer in _byTarget; freed by the next sweep
    bool dirty = false;        // queued in _dirty
    size_t slot = 0;           // index in _targets
    EntryList<Entry> entries;  // in start order; removed ones stay until swept
};

int ActionManager::s_passes = 0;

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    std::vector<TargetActions*> targets;
    targets.swap(_targets);
    _byTarget.clear();
    _owners.clear();
    _dirty.clear();
    std::vector<Action*> released;
    for (TargetActions* record : targets) {
        if (!record) continue;
        for (const Entry& e : record->entries) released.push_back(e.action);
        delete record;
    }
    for (Action* action : released) action->release();
}

// ---- bookkeeping ----------------------------------------------------------------------------------

ActionManager::TargetActions* ActionManager::findTarget(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

ActionManager::TargetActions& ActionManager::recordFor(Node* target) {
    if (TargetActions* record = findTarget(target)) return *record;
    TargetActions* record = new TargetActions();
    record->target = target;
    record->slot = _targets.size();
    _targets.push_back(record);
    _byTarget.emplace(target, record);
    return *record;
}

void ActionManager::dropSlot(TargetActions* record) {
    _targets[record->slot] = nullptr;
    ++_emptySlots;
}

void ActionManager::closeUpSlots() {
    // Only outside a walk, which indexes the slots.
    if (_updating || _emptySlots * 2 <= _targets.size()) return;
    size_t kept = 0;
    for (TargetActions* record : _targets) {
        if (!record) continue;
        record->slot = kept;
        _targets[kept++] = record;
    }
    _targets.resize(kept);
    _emptySlots = 0;
}

void ActionManager::markDirty(TargetActions* record) {
    if (record->dirty) return;
    record->dirty = true;
    _dirty.push_back(record);
}

void ActionManager::retire(TargetActions* record, size_t index) {
    Entry& e = record->entries[index];
    e.removed = true;
    --record->live;
    _owners.erase(e.action);
    markDirty(record);
}

void ActionManager::detach(TargetActions* record) {
    if (record->detached) return;
    _byTarget.erase(record->target);
    record->detached = true;
    markDirty(record);
}

void ActionManager::stopAll(const std::vector<Action*>& actions) {
    // stop() is the action's code and may remove or free more: each one outlives its own stop().
    for (Action* action : actions) action->retain();
    for (Action* action : actions) action->stop();
    for (Action* action : actions) action->release();
}

void ActionManager::sweep() {
    // Releasing an action may free call steps' captures and nodes, whose destructors call back in: the
    // containers are consistent before the first release.
    std::vector<Action*> released;
    std::vector<TargetActions*> freed;
    std::vector<TargetActions*> dirty;
    dirty.swap(_dirty);
    for (TargetActions* record : dirty) {
        record->dirty = false;
        size_t kept = 0;
        for (size_t i = 0; i < record->entries.size(); ++i) {
            if (record->entries[i].removed) {
                released.push_back(record->entries[i].action);
            } else {
                record->entries[kept++] = record->entries[i];
            }
        }
        record->entries.resize(kept);
        if (record->detached || (record->entries.empty() && !record->pausedMark)) {
            if (!record->detached) _byTarget.erase(record->target);
            dropSlot(record);
            freed.push_back(record);
        }
    }
    closeUpSlots();
    for (TargetActions* record : freed) delete record;
    for (Action* action : released) action->release();
}

// ---- adding and removing --------------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction - %s is null", action ? "target" : "action");
        return;
    }
    auto owner = _owners.find(action);
    if (owner != _owners.end()) {
        // Two targets would fight over one elapsed time and one original target.
        log("ActionManager::addAction - the action is already running on %s",
            owner->second->target == target ? "this node" : "another node");
        assert(false && "an action runs on one target at a time");
        return;
    }
    TargetActions& record = recordFor(target);
    action->retain();
    Entry entry;
    entry.action = action;
    // The pass under way (if any) has already begun: the first step comes with the next frame's dt.
    entry.firstPass = _pass + 1;
    entry.paused = paused || record.pausedMark;
    record.entries.push_back(entry);
    ++record.live;
    _owners.emplace(action, &record);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (TargetActions* record : _targets) {
        if (record && !record->detached) targets.push_back(record->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Called from Node's destructor, also while a frame is being run: marks now, frees in sweep.
    if (!target) return;
    TargetActions* record = findTarget(target);
    if (!record) return;
    if (record->entries.empty() && !record->dirty && _dirty.empty() && s_passes == 0) {
        // Nothing to stop or release (the record of a pause only, what every node taken off the screen
        // leaves): freed at once, as the sweep would.
        _byTarget.erase(target);
        dropSlot(record);
        closeUpSlots();
        delete record;
        return;
    }
    std::vector<Action*> stopped;
    for (size_t i = 0; i < record->entries.size(); ++i) {
        if (record->entries[i].removed) continue;
        stopped.push_back(record->entries[i].action);
        retire(record, i);
    }
    detach(record);
    // A count of 0 means the call comes from the node's destructor: its derived parts are gone, so a
    // stop() that restores something on the target (a sprite frame) would touch freed state. The
    // actions only let go of the node then.
    if (target->getReferenceCount() == 0) {
        for (Action* action : stopped) action->setTarget(nullptr);
    } else {
        stopAll(stopped);
    }
    if (s_passes == 0) sweep();
}

void ActionManager::removeLiveAction(Action* action) {
    auto owner = _owners.find(action);
    if (owner == _owners.end()) return;
    TargetActions* record = owner->second;
    for (size_t i = 0; i < record->entries.size(); ++i) {
        if (!record->entries[i].removed && record->entries[i].action == action) {
            retire(record, i);
            break;
        }
    }
    stopAll({action});
    if (s_passes == 0) sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    removeLiveAction(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::removeActionByTag - invalid tag");
        return;
    }
    if (Action* action = getActionByTag(tag, target)) removeLiveAction(action);
}

// ---- queries --------------------------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager::getActionByTag - invalid tag");
        return nullptr;
    }
    const TargetActions* record = findTarget(target);
    if (!record) return nullptr;
    for (const Entry& e : record->entries) {
        if (!e.removed && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* record = findTarget(target);
    return record ? record->live : 0;
}

// ---- pausing --------------------------------------------------------------------------------------

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    TargetActions& record = recordFor(target);
    record.pausedMark = true;
    for (Entry& e : record.entries) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetActions* record = findTarget(target);
    if (!record) return;
    record->pausedMark = false;
    for (Entry& e : record->entries) e.paused = false;
    if (record->entries.empty()) {
        markDirty(record);
        if (s_passes == 0) sweep();
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetActions* record = findTarget(target);
    if (!record) return false;
    if (record->pausedMark) return true;
    if (record->live == 0) return false;
    for (const Entry& e : record->entries) {
        if (!e.removed && !e.paused) return false;
    }
    return true;
}

// ---- the frame ------------------------------------------------------------------------------------

namespace {

// How far ahead of the record being stepped each level of its objects is asked for. Every object a step
// reads is a block of its own, each found through the one before (record, action, the action's
// parts, their parts): on a large tree each would be a wait for memory in turn. Asking for one level of
// the records a few slots ahead, the next level of the records a little nearer, and so on, lets the
// loads of many targets overlap; each level is asked for only once the one above it has had time to come.
constexpr size_t kStage = 4;  // slots between one level and the next
constexpr size_t kPartLevels = 3;
constexpr size_t kActionsAhead = kStage * (kPartLevels + 1);
constexpr size_t kRecordAhead = kActionsAhead + 2 * kStage;

inline void prefetch(const void* p) {
    __builtin_prefetch(p, 0, 3);
}

}  // namespace

void ActionManager::prefetchAhead(size_t slot) const {
    // Only reads: a record reached here is alive until the sweep after the walk, and so is every action
    // its entries hold; its target may be gone, but asking for memory never touches it.
    const size_t size = _targets.size();
    if (slot + kRecordAhead < size) {
        if (const TargetActions* record = _targets[slot + kRecordAhead]) {
            const char* bytes = reinterpret_cast<const char*>(record);
            prefetch(bytes);
            prefetch(bytes + sizeof(TargetActions) - 1);
        }
    }
    if (slot + kActionsAhead < size) {
        if (const TargetActions* record = _targets[slot + kActionsAhead]) {
            const char* target = reinterpret_cast<const char*>(record->target);
            // What a frame reads of a node lies in its first 128 bytes (its transform's inputs, its tree).
            prefetch(target);
            prefetch(target + 64);
            prefetch(target + 127);
            if (!record->entries.isInline()) prefetch(record->entries.data());
            for (const Entry& e : record->entries) prefetchObject(e.action);
        }
    }
    for (size_t depth = 1; depth <= kPartLevels; ++depth) {
        const size_t ahead = slot + kActionsAhead - kStage * depth;
        if (ahead >= size) continue;
        if (const TargetActions* record = _targets[ahead]) {
            for (const Entry& e : record->entries) e.action->prefetchParts(static_cast<int>(depth));
        }
    }
}

void ActionManager::update(float dt) {
    if (_updating) {
        log("ActionManager::update - called from inside an action step; ignored");
        return;
    }
    RefPtr<ActionManager> keepAlive(this);
    _updating = true;
    ++s_passes;
    const uint64_t pass = ++_pass;
    // A step may remove its node (or another) from the parent: the node then lives to the end of the frame.
    Node::TreeWalk walk;
    // Records added during the walk are appended to the slots; their actions wait for the next pass.
    // Indexes, not iterators: a step may start actions on a new target and grow the slots.
    for (size_t slot = 0; slot < _targets.size(); ++slot) {
        prefetchAhead(slot);
        TargetActions* record = _targets[slot];
        // A marked record has only paused entries (pauseTarget pauses them, addAction follows the mark).
        if (!record || record->detached || record->live == 0 || record->pausedMark) continue;
        // A node outside any tree (a running scene, an orphan kept active) is held by whoever holds it, who
        // may let go of it in a step.
        RefPtr<Node> keepTarget(record->target->getParent() ? nullptr : record->target);
        // Indexes, not iterators: a step may start more actions on this node and grow the vector.
        for (size_t i = 0; i < record->entries.size() && !record->detached; ++i) {
            const Entry& e = record->entries[i];
            if (e.removed || e.paused || e.firstPass > pass) continue;
            Action* action = e.action;
            action->step(dt);
            if (record->entries[i].removed || !action->isDone()) continue;
            retire(record, i);
            action->stop();
        }
    }
    --s_passes;
    _updating = false;
    sweep();
}

}  // namespace qx
