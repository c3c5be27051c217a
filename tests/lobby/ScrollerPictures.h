#pragma once
// The frame, tab-strip and back-button pictures of the lobby's scroller, listed for the tests (the
// package's manifest does not hold them yet), so the frame has a size and its pieces their places.

#include "platform/PackageManifest.h"

namespace lobbytest {

inline void addScrollerPictures() {
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    const char* const kFrames[] = {"frame_popular", "frame_favorites",       "frame_recent",
                                   "frame_all",     "frame_favorites_empty", "frame_recent_empty"};
    for (const char* name : kFrames) {
        manifest->addImage(std::string("Images/Big/Others/LobbyComponents/QX_lobby_") + name + "-hd.png", 1800, 1000);
    }
    manifest->addImage("Images/Big/Others/LobbyComponents/QX_lobby_scroller_tabs_shadow_overlay-hd.png", 60, 1000);
    manifest->addImage("Images/Big/Others/LobbyComponents/QX_lobby_Back_Home-hd.png", 200, 120);
    manifest->addImage("Images/Big/Others/LobbyComponents/QX_lobby_Back_All-hd.png", 200, 120);
}

inline void removeScrollerPictures() {
    qx::PackageManifest::getInstance()->removeAddedImages();
}

}  // namespace lobbytest
