#pragma once
// What the folders below the lobby ask of it: whether it is up and which node it is, a new lobby scene, its
// header's counters and buttons, taking back the popups it opened, the inbox button, opening a machine from
// it, and the rate-us prompt it owns.
//
// The lobby (StageSelectLayer, lobby/) sits near the top of the layers; a screen, a service or the request hub
// reaches it through this interface without including it. The lobby screen implements the interface, and
// the lobby installs LobbyScreenHooks (how to find the lobby up and how to make its scenes) when the
// application is made (installLobbyHooks in app/). Before that NullLobbyScreenHooks answers "no lobby":
// current() and the scenes are null, and each caller does what it does when no lobby is up.
//
// Everything here runs on the rendering thread; nothing is locked.

#include <cstdint>
#include <string>

#include "base/HookSlot.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class Dictionary;
class MenuItem;
class Node;
class Ref;
class Scene;
}  // namespace qx
class CollectWinLayer;
class SuperSpinLayer;

class LobbyScreen {
public:
    // Posted by the lobby: on screen, done with its first build, gone.
    static constexpr const char* kOpenedEvent = "STAGE_SELECT_LAYER_OPENED";
    static constexpr const char* kFinishedLoadingEvent = "STAGE_SELECT_LAYER_FINISHED_LOADING";
    static constexpr const char* kClosedEvent = "STAGE_SELECT_LAYER_CLOSED";

    // The installed hooks' answers (LobbyScreenHooks).
    static LobbyScreen* current();
    // current() as a node.
    static qx::Node* currentNode();
    static qx::Scene* scene();
    static qx::Scene* sceneWithDictionary(qx::Dictionary* parameters);
    static qx::Node* createRateUsPrompt();
    // The object (a node, a popup's responder) as a lobby screen, not necessarily the current one; nullptr
    // when it is none.
    static LobbyScreen* of(qx::Ref* object);

    virtual ~LobbyScreen() = default;

    // The lobby as a node, to put things on it or compare.
    virtual qx::Node* asNode() = 0;

    // ---- header and bottom bar -------------------------------------------------------------------------
    // The header and bottom-bar buttons as a group.
    virtual void setBtnEnable(bool enabled) = 0;
    virtual bool isSettingsOpen() const = 0;
    virtual void removeSettingLayer() = 0;
    virtual void setInboxButtonState(bool enabled) = 0;
    virtual qx::MenuItem* getInboxBtn() const = 0;
    // The social-network avatar is taken again once the login is done.
    virtual void setChangeAvatar(bool change) = 0;
    // Where the counters and the buy button of a currency (CurrencyType) are, in the window.
    virtual qx::Vec2 getGlobalBalancePosition() = 0;
    virtual qx::Vec2 getGlobalGemBalancePosition() = 0;
    virtual qx::Vec2 getGlobalBlackDiamondBalancePosition() = 0;
    virtual qx::Vec2 getBuyBtnPositionForCurrency(int currency) = 0;
    // 20 icons of each chosen currency fly from the point to its balance; the selector is called on the
    // lobby as each lands.
    virtual void shootCurrencyToBalanceFromPosition(const qx::Vec2& point, qx::SEL_CallFunc selector, bool coins,
                                                    bool gems, bool blackDiamonds) = 0;

    // ---- machines ---------------------------------------------------------------------------------------
    // The lobby's own opening of a machine: its transition and the entry checks run on the lobby.
    virtual void openStage(const std::string& tag) = 0;
    virtual void loadStageStates() = 0;
    virtual void resetUnlockedIndicationOnStageBanners() = 0;
    // A machine's download progress ({"themeTag", "percent"}).
    virtual void downloadProgressChanged(qx::Dictionary* dictionary) = 0;
    virtual void openGemStore() = 0;

    // ---- the popups the lobby opened and takes back -----------------------------------------------------
    // The inbox popup opened (true) or closed: the scroller and the lobby's buttons follow.
    virtual void onInboxVisibleStateChange(bool visible) = 0;
    virtual void removeSuperSpinLayer(SuperSpinLayer* layer, int amount, int multiplier) = 0;
    virtual void removeCollectWinLayer(CollectWinLayer* layer) = 0;
    virtual void removeVIPLockedLayer() = 0;
    virtual void removeSalePromoLayer() = 0;
};

// How the lobby is found and made.
class NullLobbyScreenHooks;

class LobbyScreenHooks : public qx::HookSlot<LobbyScreenHooks, NullLobbyScreenHooks> {
public:
    virtual ~LobbyScreenHooks() = default;

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // The lobby while it exists, else nullptr.
    virtual LobbyScreen* current() = 0;
    // A new lobby scene with no start values, and one from the loading scene's start values.
    virtual qx::Scene* scene() = 0;
    virtual qx::Scene* sceneWithDictionary(qx::Dictionary* parameters) = 0;
    // The rate-us prompt, autoreleased and not yet on a screen; nullptr when it cannot be built.
    virtual qx::Node* createRateUsPrompt() = 0;
};

// The "nothing there" answer of every entry, in one place: no lobby.
class NullLobbyScreenHooks : public LobbyScreenHooks {
public:
    LobbyScreen* current() override { return nullptr; }
    qx::Scene* scene() override { return nullptr; }
    qx::Scene* sceneWithDictionary(qx::Dictionary*) override { return nullptr; }
    qx::Node* createRateUsPrompt() override { return nullptr; }
};
