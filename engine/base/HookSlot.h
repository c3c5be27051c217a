#pragma once

// Where a lower folder keeps the hooks that reach the folders above it: the ones the application installed, or,
// before it installs them (and once a test's scope puts them back), the null class's answers, so that get()
// never answers null and no caller checks. A hook class derives from it with itself and its null class:
//   class NetHooks : public qx::HookSlot<NetHooks, NullNetHooks> { ... pure virtual entries ... };
//   class NullNetHooks : public NetHooks { ... the "nothing there" answer of each entry ... };
// install(hooks) is for the application's installers (app/Install*Hooks.cpp) and tests' scopes; nullptr puts the
// null hooks back.

namespace qx {

template <typename Hooks, typename Null>
class HookSlot {
public:
    static Hooks& get() {
        static Null none;
        Hooks* hooks = installed();
        return hooks ? *hooks : none;
    }
    static void install(Hooks* hooks) { installed() = hooks; }

private:
    static Hooks*& installed() {
        static Hooks* hooks = nullptr;
        return hooks;
    }
};

}  // namespace qx
