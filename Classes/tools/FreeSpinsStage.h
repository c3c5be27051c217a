#pragma once
// The reel stage of a machine just built, as the stage factory hands it the server's free spins. The slot
// stage (BaseStage, stage/) sits above the tools and implements this; ToolsHooks::currentReelStage() gives
// the open one. Rendering thread only.

namespace qx {
class Node;
}  // namespace qx

class FreeSpinsStage {
public:
    virtual ~FreeSpinsStage() = default;

    virtual qx::Node* asNode() = 0;
    virtual bool hasBetInTable(float bet) const = 0;
    virtual void simulateFreeSpinsWin(int freeSpins) = 0;
    virtual void setBet(float bet) = 0;
    virtual void showAdminFreeSpins() = 0;
    virtual void setBtnStates(bool idle) = 0;
    // The first free spin starts after the delay, and each one the next as it ends.
    virtual void continueFreeSpinsAfter(float seconds) = 0;
};
