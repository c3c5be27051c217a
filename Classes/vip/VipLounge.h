#pragma once
// The VIP lounge screen, a scene of its own beside the lobby, reached through the machine tag "vip_lounge"
// (the stage factory, and machines left with the exit option "vip_lounge"). It holds its background and a
// top bar whose home button leads back to the lobby; the device's back key asks the Java half's back
// dialog, as the lobby does. The machine pages, balances, stores and the registration flow come as blocks
// of their own. Built, it asks for the VIP store catalogue (CoinStoreService::fetchVipCoinStore).
//
// While the lounge is up the page state g_nPageState is 2. Rendering thread only.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Layer.h"

namespace qx {
class MenuItem;
class Ref;
class Scene;
class Sprite;
}  // namespace qx
class AdminFreeSpins;

// Where the lounge is left for.
enum VIP_LOUNGE_EXIT_TO_OPTIONS {
    // Somewhere the caller opens itself (a machine): only the lounge's own leaving steps run.
    VIP_LOUNGE_EXIT_TO_NONE = 0,
    VIP_LOUNGE_EXIT_TO_LOBBY = 1,
};

class VipLounge : public qx::Layer {
public:
    static constexpr int kTopBarTag = 5555;
    static constexpr int kPageState = 2;
    // The transition layer that covers the lounge while it leaves for the lobby.
    static constexpr int kExitTransitionZOrder = 29;
    static constexpr float kLobbyFadeDuration = 0.4f;

    static qx::Scene* scene();
    static VipLounge* create();
    bool init() override;
    ~VipLounge() override;
    // The lounge while it exists, else nullptr.
    static VipLounge* Instance();

    // The home button: ignored while something the lounge opened is up, or while it is already leaving.
    void onHome(qx::Ref* sender);
    void exitTo(int option);
    void keyBackClicked() override;

    // The address the player typed in the Java half's e-mail dialog of the lounge's sign-in. Kept for the
    // sign-in that comes with the lounge's own work, and never logged: it is the player's.
    void emailEditBoxCallbackFunc(const std::string& text);
    const std::string& getEnteredEmail() const { return m_email; }

    // The machines of a VIP grant of free spins are marked as granted (a grant of the lobby's machines, or
    // none, marks nothing); the lounge is built with the saved grant's marks. The marks are the grant's
    // machine tags until the lounge shows its machine pages.
    void showAdminFreeSpinsIndicators(AdminFreeSpins* grant);
    const std::vector<std::string>& getAdminFreeSpinsMachines() const { return m_adminFreeSpinsMachines; }

    bool isBusy() const { return m_isBusy; }
    qx::Sprite* getBackground() const { return m_background; }
    qx::Sprite* getTopBar() const { return m_topBar; }
    qx::MenuItem* getHomeButton() const { return m_homeButton; }

    // The picture of one of the lounge's base names ("bg", "top_bar", "btn_home_static"...): in the app
    // package, so the lounge can always be shown and left whatever packages are on the device.
    static std::string imageName(const std::string& baseName);

protected:
    VipLounge() = default;

private:
    void initUI();

    static VipLounge* m_instance;

    bool m_isBusy = false;
    std::string m_email;
    qx::Size m_winSize;
    qx::Sprite* m_background = nullptr;
    qx::Sprite* m_topBar = nullptr;
    qx::MenuItem* m_homeButton = nullptr;
    std::vector<std::string> m_adminFreeSpinsMachines;
};
