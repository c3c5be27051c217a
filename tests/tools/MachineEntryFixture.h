#pragma once
// A lobby on a 1136 wide window for the taps on machines: the Java half's alerts are recorded, the locked
// popups' pictures are placeholders of known sizes, and helpers find the popups a tap left on a screen.

#include <string>
#include <utility>
#include <vector>

#include "data/AppSettings.h"
#include "data/ServerMachineData.h"
#include "lobby/BannerBandFixture.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "tools/LockedMachinePopup.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace tooltest {

// An alert of the Java half: message and title.
struct Alert {
    std::string message;
    std::string title;
    bool operator==(const Alert& other) const { return message == other.message && title == other.title; }
};

class MachineEntryFixture : public lobbytest::BannerBandFixture {
protected:
    static constexpr int kUnlockPopupTag = 454345;
    static constexpr int kVipLockedMessageTag = 25025025;

    void SetUp() override {
        BannerBandFixture::SetUp();
        // A 3:2 screen: the design window is 1136 by 640.
        setFrame(960.f, 640.f);
        _savedTheme = g_sCurrentTheme;
        g_sCurrentTheme = "casino";
        AppSettings::setServerLockedMachines({});
        // The Java half shows (title, message).
        qx::JniHelper::registerStandIn(kToolsClass, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           alerts.push_back({args.at(1).asString(), args.at(0).asString()});
                                           return qx::JniValue();
                                       });
        const std::pair<const char*, std::pair<int, int>> pictures[] = {
            {"gems_locked-machine-popup", {500, 300}},
            {"gems_button-gems_static", {180, 70}},
            {"gems_button-gems_pressed", {180, 70}},
            {"gems_button-no_static", {150, 70}},
            {"gems_button-no_pressed", {150, 70}},
            {"gems_button-gem", {30, 30}},
            {"unlock-machine-level-popup", {600, 400}},
            {"unlock-machine-balance-popup", {600, 400}},
            {"btn_unlock_machine_with_gems_static", {220, 80}},
            {"btn_unlock_machine_with_gems_pressed", {220, 80}},
            {"unlock_machine_x_static", {50, 50}},
            {"unlock_machine_x_pressed", {50, 50}},
        };
        for (const auto& picture : pictures)
            addPicture(Tools::imageNameForName(picture.first), picture.second.first, picture.second.second);
    }

    void TearDown() override {
        AppSettings::setServerLockedMachines({});
        g_sCurrentTheme = _savedTheme;
        BannerBandFixture::TearDown();
    }

    static void setUnlockGemPrice(const std::string& tag, int price) {
        qx::KeyValueStore::getInstance()->setStringForKey("stage_unlock_gem_price_key",
                                                          "{\"" + tag + "\":" + std::to_string(price) + "}");
    }

    // The locked-machine popups directly on the node, in the order they were added.
    static std::vector<LockedMachinePopup*> popupsOn(qx::Node* node) {
        std::vector<LockedMachinePopup*> found;
        if (!node) return found;
        for (qx::Node* child : node->getChildren()) {
            if (auto* popup = dynamic_cast<LockedMachinePopup*>(child)) found.push_back(popup);
        }
        return found;
    }

    std::vector<Alert> alerts;

private:
    std::string _savedTheme;
};

}  // namespace tooltest
