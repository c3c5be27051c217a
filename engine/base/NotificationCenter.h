#pragma once
// Named notifications delivered synchronously, on the game thread, to observers in the order they
// were added. Other threads hand their posts to the game thread instead of posting here.
//
// Rules the game relies on:
//  - One observation per (target, name): adding again under a name the target already observes
//    does nothing, whatever the selector or function.
//  - Object filter: an observer added with an object receives only posts of that very pointer;
//    without one it receives every post of the name.
//  - During a post the observers are those present when it began: one removed before its turn is
//    skipped, one added waits for the next post. Handlers may post again (nested posts).
//  - The target is retained while its handler runs, so it may remove itself and be released there;
//    the posted object is retained for the whole post.
//  - Targets are not retained between posts: an observer removes itself (usually in its destructor).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Selectors.h"

namespace qx {

class Ref;

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;
    using PostListener = std::function<void(const std::string& name, Ref* object)>;

    static NotificationCenter* getInstance();

    // False (and nothing added) when the target already observes the name, or on misuse (null
    // target or selector, empty name), which is logged.
    bool addObserver(Ref* target, SEL_Notification selector, const std::string& name, Ref* object = nullptr);
    bool addObserver(Ref* target, const std::string& name, Handler handler, Ref* object = nullptr);

    // False when the target did not observe the name.
    bool removeObserver(Ref* target, const std::string& name);
    // Every observation of the target; returns how many there were.
    int removeAllObservers(Ref* target);
    // Drops every observer of every target (test fixtures, shut-down).
    void removeEverything();

    void postNotification(const std::string& name, Ref* object = nullptr);

    bool isObserving(const Ref* target, const std::string& name) const;
    int getObserverCount(const std::string& name) const;

    // Called at the start of every post, nested ones included, before any observer; tests record
    // posts with it. Returns the previous listener; an empty function removes it.
    PostListener setPostListener(PostListener listener);

private:
    struct Observer {
        Ref* target;
        SEL_Notification selector;
        Handler handler;
        Ref* object;
        bool removed = false;
    };
    // Observers are only marked during a post; the lists are compacted once the outermost post ends,
    // so indices and records stay valid for every post under way.
    struct ObserverList {
        std::vector<std::unique_ptr<Observer>> observers;
        bool hasRemoved = false;
    };

    NotificationCenter() = default;

    bool add(Ref* target, const std::string& name, SEL_Notification selector, Handler handler, Ref* object);
    void markRemoved(ObserverList& list, Observer& observer);
    void sweep();

    std::unordered_map<std::string, ObserverList> _lists;
    PostListener _postListener;
    int _postDepth = 0;
    bool _needsSweep = false;
};

}  // namespace qx
