#pragma once
// Target + member-function callbacks, the engine's callback form beside std::function.
// A selector is a pointer to a member of a class derived from Ref, cast to a Ref member pointer by
// the macros below; a pointer to a virtual member dispatches to the override of the target.

namespace qx {

class Ref;
class Node;

typedef void (Ref::*SEL_SCHEDULE)(float dt);
typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node* sender);
typedef void (Ref::*SEL_CallFuncND)(Node* sender, void* data);
typedef void (Ref::*SEL_CallFuncO)(Ref* object);
typedef void (Ref::*SEL_MenuHandler)(Ref* sender);
typedef void (Ref::*SEL_Notification)(Ref* object);
typedef void (Ref::*SEL_Control)(Ref* sender, unsigned int controlEvent);

}  // namespace qx

#define schedule_selector(_SELECTOR) static_cast<qx::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<qx::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<qx::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<qx::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<qx::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<qx::SEL_MenuHandler>(&_SELECTOR)
#define notification_selector(_SELECTOR) static_cast<qx::SEL_Notification>(&_SELECTOR)
#define control_selector(_SELECTOR) static_cast<qx::SEL_Control>(&_SELECTOR)
