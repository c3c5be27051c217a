#pragma once
// The settings screen. Its server-address field (a tool of the test builds) points the running process at
// a test server: the typed host becomes "http://<host>/qx-server-git/mobile/" in g_baseApiUrl, without
// changing the stored choice between the production and the test server. Only a host name or address,
// with an optional port, is taken; anything else (a path, a query, credentials, spaces) leaves the address
// as it was, so that the field cannot point requests at another path.
//
// The screen's switches and buttons come with the lobby's own work.

#include <string>

#include "app/ModalLayer.h"

class SettingLayer : public ModalLayer {
public:
    static SettingLayer* create();
    bool init() override;
    ~SettingLayer() override;

    // The settings screen while it is open, else nullptr.
    static SettingLayer* Instance();

    void editBoxServerIPCallbackFunc(const std::string& text);
    // A host name, IPv4 address or bracketed IPv6 address, with an optional ":port".
    static bool isAcceptableServerHost(const std::string& text);

protected:
    SettingLayer() = default;
};
