#pragma once
// The VIP collection hall over the VIP lounge: the hall's floor with the node that holds the placed items
// (z 36) and the node of raised items (z 41). The player taps the hall's back button (kBackTag) to leave:
// the lounge's listener is called, the hall goes and "VIP_COLLECTION_HALL_EXITED" is posted (no object).
// Entering it marks the stored "didEnterVIPCollectionHall". Rendering thread only.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class MenuItem;
}  // namespace qx

class VipLoungeCollectionZoneLayer : public ModalLayer {
public:
    static constexpr int kBackTag = 231340;
    static constexpr int kItemNodeZOrder = 36;
    static constexpr int kDrawerZOrder = 38;
    static constexpr int kRaisedNodeZOrder = 41;
    static constexpr const char* kExitedEvent = "VIP_COLLECTION_HALL_EXITED";

    // Autoreleased; nullptr when the popup cannot be built.
    static VipLoungeCollectionZoneLayer* create();
    bool init() override;

    // Called (with the hall as object) when the hall closes, before it goes.
    void registerListenerOnLobby(qx::Ref* listener, qx::SEL_CallFuncO selector);
    void onBack(qx::Ref* sender);

    qx::Node* getItemNode() const { return m_itemNode; }
    qx::Node* getRaisedNode() const { return m_raisedNode; }
    qx::MenuItem* getBackButton() const { return m_backButton; }

protected:
    VipLoungeCollectionZoneLayer() = default;

private:
    qx::Ref* m_listener = nullptr;
    qx::SEL_CallFuncO m_listenerSelector = nullptr;
    qx::Node* m_itemNode = nullptr;
    qx::Node* m_raisedNode = nullptr;
    qx::MenuItem* m_backButton = nullptr;
    bool m_isClosing = false;
};
