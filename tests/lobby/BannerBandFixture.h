#pragma once
// A lobby with a band built from a test's own list of machines, the pictures the banners' marks and
// progress boxes use registered as placeholders, and helpers to put a machine's banner or package on the
// device. Banner slots are found by the machine's index, so tests do not depend on the band's layout.

#include <filesystem>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "lobby/LobbyFixture.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItemSprite.h"
#include "platform/PackageManifest.h"
#include "tools/Tools.h"

namespace lobbytest {

class BannerBandFixture : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        const char* pictures[] = {"Others/SelectThemeScreen/ThemeLock",
                                  "Others/SelectThemeScreen/ThemeGemLock",
                                  "Others/SelectThemeScreen/vip_small_lock",
                                  "Others/SelectThemeScreen/vip",
                                  "Others/SelectThemeScreen/vipGem",
                                  "Others/SelectThemeScreen/banner_download_in_progress_loader",
                                  "Others/SelectThemeScreen/banner_download_no_connection",
                                  "Others/SelectThemeScreen/timer_badge",
                                  "Others/SelectThemeScreen/box",
                                  "Others/SelectThemeScreen/bar1",
                                  "Others/SelectThemeScreen/bar2",
                                  "Others/SelectThemeScreen/text1",
                                  "Others/SelectThemeScreen/text2",
                                  "Others/SelectThemeScreen/banner_download_in_progress_small",
                                  "Others/SelectThemeScreen/banner_download_in_progress_tall",
                                  "Others/LobbyComponents/QX_lobby_favorites",
                                  "Others/LobbyComponents/Favorite_add_label",
                                  "Others/LobbyComponents/Favorite_remove_label",
                                  "Others/LobbyComponents/Favorite_star_btn_00",
                                  "Others/LobbyComponents/Favorite_star_btn_01",
                                  "Others/LobbyComponents/Favorite_x_btn_00",
                                  "Others/LobbyComponents/Favorite_x_btn_01",
                                  "Others/LobbyComponents/Favorite_ok_btn_00",
                                  "Others/LobbyComponents/Favorite_ok_btn_01"};
        for (const char* picture : pictures) addPicture(Tools::imageNameForName(picture), 120, 80);
    }

    static void addPicture(const std::string& name, int width, int height) {
        qx::PackageManifest::getInstance()->addImage("Images/Big/" + name, width, height);
    }

    // The machine's banner: packaged picture and downloaded banner file both present.
    void bannerOnDevice(const std::string& tag) {
        addPicture(Tools::imageNameForName("Others/SelectThemeScreen/ThemeBack_" + tag), 240, 200);
        writeBelowWritable(Tools::getAssetsPathByBanner(tag), "png");
    }

    // The machine's package: its asset folder exists.
    void packageOnDevice(const std::string& tag) {
        const std::string folder = Tools::getAssetsPathByStage(tag);
        if (folder.compare(0, writablePath().size(), writablePath()) == 0) std::filesystem::create_directories(folder);
    }

    StageSelectLayer* openBand(const std::vector<std::string>& tags) {
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        if (!lobby) return nullptr;
        lobby->initScrollerMain(tags);
        lobby->enableStageTouch();
        return lobby;
    }

    // The first slot whose banner is the machine's; -1 when none.
    static int slotOf(StageSelectLayer* lobby, const std::string& tag) {
        const int index = AppSettings::getStageIndex(tag);
        for (int slot = 0; slot < StageSelectLayer::kMarkPassSlots; ++slot) {
            qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
            if (banner && banner->getTag() == index) return slot;
        }
        return -1;
    }

    static int childCountWithTag(qx::Node* node, int tag) {
        int count = 0;
        for (qx::Node* child : node->getChildren()) count += child->getTag() == tag ? 1 : 0;
        return count;
    }

private:
    void writeBelowWritable(const std::string& path, const std::string& contents) {
        if (path.compare(0, writablePath().size(), writablePath()) == 0)
            writeFile(path.substr(writablePath().size()), contents);
    }
};

}  // namespace lobbytest
