#pragma once
// The popup that announces free spins the server granted (AdminFreeSpins) and lets the player pick one of
// the machines they are for. For now it shows the record's message with a close button; the machine
// choice grows here. The record is kept for the popup's life. Rendering thread only.

#include <string>

#include "app/ModalLayer.h"

class AdminFreeSpins;

namespace qx {
class MenuItem;
}  // namespace qx

class AdminFreeSpinsLayer : public ModalLayer {
public:
    // The tag is the machine the popup was opened from, empty in the lobby.
    static AdminFreeSpinsLayer* createWithThemeTag(const std::string& tag, AdminFreeSpins* record);
    bool initWithThemeTag(const std::string& tag, AdminFreeSpins* record);
    ~AdminFreeSpinsLayer() override;

    void onClose(qx::Ref* sender = nullptr);

    const std::string& getThemeTag() const { return themeTag; }
    AdminFreeSpins* getRecord() const { return record; }
    qx::MenuItem* getCloseButton() const { return closeButton; }

protected:
    AdminFreeSpinsLayer() = default;

private:
    std::string themeTag;
    AdminFreeSpins* record = nullptr;
    qx::MenuItem* closeButton = nullptr;
};
