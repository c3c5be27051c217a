#pragma once
// A debug node beside the dragon-eggs gallery: three buttons down the window's right edge, "Add Egg",
// "Complete Eggs" and "Clear Eggs", whose actions do nothing yet. No screen creates it; a developer adds it
// over the gallery by hand, in a build with the debug tools (elsewhere create() answers nothing). Rendering
// thread only.

#include "tools/DebugButtonColumn.h"

class DragonEggsCollectionDebugMenu : public DebugButtonColumn {
public:
    static DragonEggsCollectionDebugMenu* create();
    bool init() override;

    void addNextEggToCollection(qx::Ref* sender = nullptr);
    void completeCollection(qx::Ref* sender = nullptr);
    void clearCollection(qx::Ref* sender = nullptr);

protected:
    DragonEggsCollectionDebugMenu() = default;
};
