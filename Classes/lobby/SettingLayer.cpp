#include "lobby/SettingLayer.h"

#include <cctype>
#include <new>

#include "data/AppSettings.h"
#include "net/SmartLogger.h"

namespace {

SettingLayer* s_instance = nullptr;
constexpr size_t kMaxHostLength = 253;

}  // namespace

SettingLayer* SettingLayer::create() {
    auto* layer = new (std::nothrow) SettingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SettingLayer::init() {
    if (!ModalLayer::init()) return false;
    s_instance = this;
    return true;
}

SettingLayer::~SettingLayer() {
    if (s_instance == this) s_instance = nullptr;
}

SettingLayer* SettingLayer::Instance() {
    return s_instance;
}

bool SettingLayer::isAcceptableServerHost(const std::string& text) {
    if (text.empty() || text.size() > kMaxHostLength) return false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    }
    return text.front() != '.' && text.front() != '-' && text.front() != ':';
}

void SettingLayer::editBoxServerIPCallbackFunc(const std::string& text) {
    SmartLogger::log("SettingLayer::editBoxServerIPCallbackFunc - typed [%s]", text.c_str());
    if (!isAcceptableServerHost(text)) {
        SmartLogger::log("SettingLayer::editBoxServerIPCallbackFunc - not a host name: the base server url stays %s",
                         g_baseApiUrl.c_str());
        return;
    }
    const std::string address = "http://" + text + "/qx-server-git/mobile/";
    SmartLogger::log("Setting base server url to address [%s]", address.c_str());
    g_baseApiUrl = address;
}
