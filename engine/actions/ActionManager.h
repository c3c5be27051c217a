#pragma once
// Runs the actions of every node. Stepped by the scheduler once per frame before any other update.
// Actions of one node step in the order they were started. An action added during a frame first steps
// in the next frame. A finished action is stopped and released; stopping actions (even the running one,
// from inside its own call step) is safe at any time.
// Pausing follows the scheduler: pauseTarget marks the target until resumeTarget, even with no
// actions, and actions added to a marked target start paused; removeAllActionsFromTarget forgets it.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace qx {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts action on target. paused: the target's actions wait until resumeTarget (node-level actions
    // start paused while the node is not running). The manager retains the action, and the target for
    // the duration of each step; a node removes its actions when it is destroyed.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action of target with that tag.
    void removeActionByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt) override;

    // True while any action manager runs its pass. Removed actions are then released only by the sweeps
    // after the passes, so an action stepped by a pass (or by a composite such a pass steps) stays alive
    // through its own step without a reference of its own.
    static bool isAnyPassRunning() { return s_passes > 0; }

private:
    struct Entry;
    struct TargetActions;

    TargetActions* findTarget(const Node* target) const;
    TargetActions& recordFor(Node* target);
    void markDirty(TargetActions* record);
    // Marks one live entry removed; the action keeps its reference until the next sweep.
    void retire(TargetActions* record, size_t index);
    void detach(TargetActions* record);
    void removeLiveAction(Action* action);
    // Stops actions that were just removed; each is kept alive across its stop().
    static void stopAll(const std::vector<Action*>& actions);
    void sweep();
    // Takes a record out of the walk order: its slot is left empty until the slots are next closed up.
    void dropSlot(TargetActions* record);
    void closeUpSlots();
    // Starts the loads of the records, actions and targets the walk is about to reach (see update).
    void prefetchAhead(size_t index) const;

    // The records in start order, one pointer each in one block, so that the frame's walk reads them in
    // order and can look ahead. Records are appended while a frame walks them; a freed record leaves an
    // empty slot (nullptr), and the slots are closed up outside the walk once half of them are empty.
    std::vector<TargetActions*> _targets;
    size_t _emptySlots = 0;
    std::unordered_map<const Node*, TargetActions*> _byTarget;
    // Every live action and the record it runs in: an action runs on one target at a time.
    std::unordered_map<const Action*, TargetActions*> _owners;
    std::vector<TargetActions*> _dirty;  // records with removed entries or nothing left to hold
    uint64_t _pass = 0;                  // number of update passes started
    bool _updating = false;
    static int s_passes;
};

}  // namespace qx
