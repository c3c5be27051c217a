/*
 * Delivers named notifications synchronously to observers kept in one list per name. Both
 * addObserver overloads end in add, which stores either a member function or a function object.
 * Removal marks an observer and leaves the erasing to sweep, which runs at once when idle or when
 * the outermost post finishes. That rule lets callbacks add, remove and post freely while
 * postNotification walks a list by index.
 */
#include "base/NotificationCenter.h"

#include <iterator>

#include "base/Log.h"
#include "base/Ref.h"

namespace qx {

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: objects torn down during exit still remove their observers.
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

bool NotificationCenter::addObserver(Ref* target, SEL_Notification selector, const std::string& name, Ref* object) {
    if (!selector) {
        log("NotificationCenter::addObserver - null selector for \"%s\"", name.c_str());
        return false;
    }
    return add(target, name, selector, Handler(), object);
}

bool NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler, Ref* object) {
    if (!handler) {
        log("NotificationCenter::addObserver - empty function for \"%s\"", name.c_str());
        return false;
    }
    return add(target, name, nullptr, std::move(handler), object);
}

bool NotificationCenter::add(Ref* target, const std::string& name, SEL_Notification selector, Handler handler,
                             Ref* object) {
    if (!target) {
        log("NotificationCenter::addObserver - null target for \"%s\"", name.c_str());
        return false;
    }
    if (name.empty()) {
        log("NotificationCenter::addObserver - empty name");
        return false;
    }
    ObserverList& list = _lists[name];
    for (const auto& o : list.observers) {
        // One live observer per target and name: a second is refused even if its function or
        // object filter differs. A marked one does not block, so a target can re-register from its
        // own callback.
        if (!o->removed && o->target == target) return false;
    }
    auto observer = std::make_unique<Observer>();
    observer->target = target;
    observer->selector = selector;
    observer->handler = std::move(handler);
    observer->object = object;
    list.observers.push_back(std::move(observer));
    return true;
}

// Sets the mark on three levels, so that sweep can return early and can skip lists with nothing to
// erase.
void NotificationCenter::markRemoved(ObserverList& list, Observer& observer) {
    observer.removed = true;
    list.hasRemoved = true;
    _needsSweep = true;
}

bool NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto found = _lists.find(name);
    if (found == _lists.end()) return false;
    for (const auto& o : found->second.observers) {
        if (!o->removed && o->target == target) {
            markRemoved(found->second, *o);
            // During a post the list must keep its indices and its Observer objects, so erasing is
            // left to the end of that post.
            if (_postDepth == 0) sweep();
            return true;
        }
    }
    return false;
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (auto& entry : _lists) {
        for (const auto& o : entry.second.observers) {
            if (!o->removed && o->target == target) {
                markRemoved(entry.second, *o);
                ++count;
                break;  // at most one per name
            }
        }
    }
    if (_postDepth == 0) sweep();
    return count;
}

void NotificationCenter::removeEverything() {
    for (auto& entry : _lists) {
        for (const auto& o : entry.second.observers) {
            if (!o->removed) markRemoved(entry.second, *o);
        }
    }
    if (_postDepth == 0) sweep();
}

void NotificationCenter::sweep() {
    if (!_needsSweep) return;
    // Reset before the work, so a removal triggered by the destructors at the end raises it anew
    // and gets its own sweep.
    _needsSweep = false;
    std::vector<std::unique_ptr<Observer>> dead;
    for (auto it = _lists.begin(); it != _lists.end();) {
        ObserverList& list = it->second;
        if (list.hasRemoved) {
            list.hasRemoved = false;
            std::vector<std::unique_ptr<Observer>> kept;
            kept.reserve(list.observers.size());
            // Survivors keep their registration order: from A, B (removed), C the list becomes A,
            // C, and B moves to dead.
            for (auto& o : list.observers) (o->removed ? dead : kept).push_back(std::move(o));
            list.observers.swap(kept);
        }
        it = list.observers.empty() ? _lists.erase(it) : std::next(it);
    }
    // Destroyed only now that the lists are consistent: what a function captured may be freed here
    // and remove further observers from its destructor.
    dead.clear();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Holds the posted object until the last observer has returned, even if one of them releases
    // it.
    RefPtr<Ref> keepObject(object);
    if (_postListener) {
        // A copy: the listener may replace itself.
        PostListener listener = _postListener;
        // Runs before the lookup, so it also hears names without observers, and an observer it
        // adds for this name receives this very post.
        listener(name, object);
    }
    auto found = _lists.find(name);
    if (found == _lists.end()) return;
    // Map nodes never move, and lists are not erased while a post is under way.
    ObserverList& list = found->second;
    // Fixes the range for this post. With three observers, one added by a callback lands at index
    // 3 and waits for the next post.
    const size_t count = list.observers.size();
    ++_postDepth;
    for (size_t i = 0; i < count; ++i) {
        // Points at the Observer itself, which stays put when a callback's addObserver makes the
        // vector reallocate.
        Observer* o = list.observers[i].get();
        if (o->removed) continue;
        // An observer without a filter object hears every sender. A post with a null object
        // reaches just those.
        if (o->object && o->object != object) continue;
        // The target may drop its last other reference inside its own callback.
        RefPtr<Ref> keepTarget(o->target);
        if (o->selector) {
            (o->target->*(o->selector))(object);
        } else if (o->handler) {
            o->handler(object);
        }
    }
    --_postDepth;
    // After a nested post the depth is still above zero, and the outer loop goes on using its
    // list.
    if (_postDepth == 0) sweep();
}

bool NotificationCenter::isObserving(const Ref* target, const std::string& name) const {
    // Uses find because operator[] would create an empty list for an unknown name.
    auto found = _lists.find(name);
    if (found == _lists.end()) return false;
    for (const auto& o : found->second.observers) {
        if (!o->removed && o->target == target) return true;
    }
    return false;
}

int NotificationCenter::getObserverCount(const std::string& name) const {
    auto found = _lists.find(name);
    if (found == _lists.end()) return 0;
    int count = 0;
    for (const auto& o : found->second.observers) {
        // Observers removed during a running post are still stored but no longer counted.
        if (!o->removed) ++count;
    }
    return count;
}

NotificationCenter::PostListener NotificationCenter::setPostListener(PostListener listener) {
    PostListener previous = std::move(_postListener);
    _postListener = std::move(listener);
    // Returned so that the caller can put the earlier listener back.
    return previous;
}

}  // namespace qx
