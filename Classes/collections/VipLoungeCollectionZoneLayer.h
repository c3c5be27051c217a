#pragma once
// The VIP collection hall over the VIP lounge: the hall's floor with the node that holds the placed items
// (z 36) and the node of raised items (z 41). The player taps the hall's back button (kBackTag) to leave:
// the lounge's listener is called, the hall goes and "VIP_COLLECTION_HALL_EXITED" is posted (no object).
// The item drawer (VipCollectionItemSliderLayer, z 38) lies between the two nodes; its taps are described there.
// Entering it marks the stored "didEnterVIPCollectionHall". Rendering thread only.

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class Menu;
class MenuItem;
}  // namespace qx

class VipCollectionItemSliderLayer;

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
    // The drawer opened or closed.
    void onVipCollectionSliderToggle();
    // The drawer's buy button of an item not held: the item offered for gems (the last one asked stays offered).
    void onGemsLockedPopup(const std::string& tag);
    const std::string& getOfferedItemTag() const { return m_offeredItemTag; }

    qx::Node* getItemNode() const { return m_itemNode; }
    qx::Node* getRaisedNode() const { return m_raisedNode; }
    qx::MenuItem* getBackButton() const { return m_backButton; }
    qx::Menu* getMenu() const { return m_menu; }
    VipCollectionItemSliderLayer* getDrawer() const { return m_drawer; }

protected:
    VipLoungeCollectionZoneLayer() = default;

private:
    qx::Ref* m_listener = nullptr;
    qx::SEL_CallFuncO m_listenerSelector = nullptr;
    qx::Node* m_itemNode = nullptr;
    qx::Node* m_raisedNode = nullptr;
    qx::MenuItem* m_backButton = nullptr;
    qx::Menu* m_menu = nullptr;
    VipCollectionItemSliderLayer* m_drawer = nullptr;
    std::string m_offeredItemTag;
    bool m_isClosing = false;
};
