#pragma once
// The popup that announces free spins the server granted and lets the player pick the machine to play
// them on: a counted popup that keeps the grant it was made for. Its art, texts and machine list come with
// the promotions' own work; a tap anywhere closes it.

#include <string>

#include "app/ModalLayer.h"

class AdminFreeSpins;

class AdminFreeSpinsLayer : public ModalLayer {
public:
    // The tag names the machine the popup was opened from ("" from the lobby). nullptr for no record.
    static AdminFreeSpinsLayer* createWithThemeTag(const std::string& tag, AdminFreeSpins* record);
    bool initWithThemeTag(const std::string& tag, AdminFreeSpins* record);
    ~AdminFreeSpinsLayer() override;

    const std::string& getThemeTag() const { return _themeTag; }
    AdminFreeSpins* getRecord() const { return _record; }

protected:
    AdminFreeSpinsLayer() = default;

private:
    std::string _themeTag;
    AdminFreeSpins* _record = nullptr;
};
