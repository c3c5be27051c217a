#pragma once
// The VIP lounge as the shared tools reach it: its node, its gem store, the download bars on its tiles and
// the lock over one of its machines. The lounge (VipLounge, vip/) sits above the tools and implements this;
// ToolsHooks::lounge() gives it while it is up. Rendering thread only.

#include <string>

namespace qx {
class Node;
class Ref;
}  // namespace qx

class LoungeScreen {
public:
    virtual ~LoungeScreen() = default;

    // The lounge as a node, to put a popup on it or open a machine from it.
    virtual qx::Node* asNode() = 0;
    virtual void openGemStore() = 0;
    // {"themeTag": string, "percent": integer} of a lounge machine's download.
    virtual void downloadProgressChanged(qx::Ref* progress) = 0;
    virtual void removeStageLockedMaskForTheme(const std::string& tag) = 0;
};
