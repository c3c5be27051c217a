// The answers to a tap on a locked machine: the popup that sells it for gems, the popup that names what
// unlocks it and sells it too, the maintenance alert and the VIP lounge's own message.

#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/LockedMachinePopup.h"
#include "tools/LoungeScreen.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

using namespace qx;

namespace {

// Shared by both purchase popups and the lounge message, so they sit at the same height above
// their parent's other children.
constexpr int kPopupZOrder = 17;
constexpr int kUnlockPopupTag = 454345;
constexpr int kVipLockedMessageTag = 25025025;
// The limit itself is a valid index: 199 is looked up, 200 is refused.
constexpr int kHighestMachineIndex = 199;
// The popups are laid out for the 960 wide content area.
constexpr float kContentWidth = 960.f;

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

std::string picture(const std::string& name) {
    return Tools::imageNameForName(name);
}

// The picture, or an empty sprite of no size when the art is missing, so the popup keeps its shape.
Sprite* pictureOrEmpty(const std::string& name) {
    Sprite* sprite = Sprite::create(picture(name));
    if (!sprite) {
        SmartLogger::log("Tools - missing picture %s", name.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

// May give nullptr when the font cannot be used. Callers test the result and show the popup
// without that text rather than give up the whole popup.
LabelBMFont* lobbyLabel(const std::string& text, float scale) {
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
    if (!label) {
        SmartLogger::log("Tools - cannot write the label %s", text.c_str());
        return nullptr;
    }
    label->setScale(scale);
    return label;
}

// Plain digits without separators. The longest int, -2147483648, needs 11 characters and the
// terminator, so 16 are enough.
std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

// Reached in two ways: from a button that was already too expensive when the popup opened, and
// from the second wallet check at the moment of buying.
void showNotEnoughGems(int price) {
    SmartLogger::log("user tried to unlock machine with %d Gems, but failed (not enough gems)", price);
    Tools::displayMessage("You don't have enough gems to unlock this stage. ", "Not Enough Gems");
}

// Gems first, then the bought mark: a machine that then fails to open stays bought.
void payForMachine(const std::string& tag, int price) {
    // The price is widened before the sign is turned, so the negation cannot overflow an int. A
    // price of 250 adds -250 to the wallet.
    Wallet::addToGems(-static_cast<int64_t>(price), "LockedMachinePopup gem unlock");
    AppSettings::setIsStageGemUnlocked(tag, true);
    SmartLogger::log("user unlocked %s machine with %d Gems", tag.c_str(), price);
}

void buyFromGemLockedPopup(LockedMachinePopup* popup, int price) {
    // A further tap while the popup is closing must not pay a second time.
    if (popup->isClosing()) return;
    // The button was made a buy button by the wallet when the popup opened; the wallet may have shrunk
    // since (a sync, another popup), and a purchase never takes the gems below zero.
    if (g_rMyGems < price) {
        showNotEnoughGems(price);
        return;
    }
    // The tag is copied out first, because it is still needed to open the machine after the popup
    // has been closed.
    const std::string tag = popup->getThemeTag();
    payForMachine(tag, price);
    popup->closeNow();
    Tools::openStage(tag, LobbyScreen::currentNode());
}

// Runs on the unlock button of the level and balance popup. Too few gems lead to the gem store of
// the screen the machine belongs to; otherwise the machine is paid for, its lock display is
// updated, it is opened, and the purchase is reported.
void unlockFromUnlockPopup(LockedMachinePopup* popup, int price) {
    if (popup->isClosing()) return;
    const std::string tag = popup->getThemeTag();
    const bool loungeMachine = AppSettings::isVipLoungeTheme(tag);
    // A wallet that holds exactly the price is enough: with a price of 300, 300 gems buy and 299
    // open the store.
    if (g_rMyGems < price) {
        // The popup stays, so that the player can buy once the store has filled the wallet.
        if (loungeMachine) {
            if (LoungeScreen* lounge = ToolsHooks::get().lounge()) lounge->openGemStore();
        } else if (LobbyScreen* lobby = LobbyScreen::current()) {
            lobby->openGemStore();
        }
        return;
    }
    // The payment comes before the screens are touched, so the bought mark is already set when the
    // lounge drops its mask or the lobby reloads its stage states.
    payForMachine(tag, price);
    if (loungeMachine) {
        // The lounge is asked for again and may be absent. The machine then still opens, only
        // without a mask to remove and with no node to open it from.
        LoungeScreen* lounge = ToolsHooks::get().lounge();
        if (lounge) lounge->removeStageLockedMaskForTheme(tag);
        Tools::openStage(tag, lounge ? lounge->asNode() : nullptr);
    } else {
        if (LobbyScreen* lobby = LobbyScreen::current()) lobby->loadStageStates();
        Tools::openStage(tag, LobbyScreen::currentNode());
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(tag), "themeTag");
    parameters->setObject(Integer::create(price), "gemPrice");
    AnalyticX::reportQXEvent("UNLOCKED_MACHINE_WITH_GEMS", "parameters", parameters);
    popup->closeNow();
}

// Builds the complete popup before it is added to the parent, which the caller has already checked
// for null. The price comes from another lookup than the one showUnlockPopup uses, so the two
// popups can ask different prices for the same tag.
void showGemLockedPopup(const std::string& tag, Node* parent) {
    const int price = GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(tag);
    LockedMachinePopup* popup = LockedMachinePopup::create(tag);
    if (!popup) {
        SmartLogger::log("Tools::dispGemLockedAlertViewByStage - cannot build the popup for %s", tag.c_str());
        return;
    }
    const Size window = windowSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);
    Sprite* background = pictureOrEmpty(LockedMachinePopup::kGemLockedBackground);
    background->setPosition(centre);
    popup->addChild(background, 1);
    const Size backgroundSize = background->getContentSize();

    // Read once and captured by value, so the button keeps the role it had when the popup was
    // built. Later changes of the wallet are handled by the check in buyFromGemLockedPopup.
    const bool canBuy = g_rMyGems >= price;
    MenuItem* buy = popup->addButton(picture(LockedMachinePopup::kBuyButton),
                                     picture(LockedMachinePopup::kBuyButtonPressed), [popup, price, canBuy] {
                                         if (canBuy)
                                             buyFromGemLockedPopup(popup, price);
                                         else
                                             showNotEnoughGems(price);
                                     });
    MenuItem* no = popup->addButton(picture(LockedMachinePopup::kNoButton),
                                    picture(LockedMachinePopup::kNoButtonPressed), [popup] { popup->closeByAction(); });
    // Leaving here, before the popup joins the parent, means that a popup lacking one of its
    // buttons never appears.
    if (!buy || !no) {
        SmartLogger::log("Tools::dispGemLockedAlertViewByStage - cannot build the buttons for %s", tag.c_str());
        return;
    }
    popup->setButtons(buy, no);
    // Both buttons are placed by the width of the "no" button, so their centres lie 1.2 of its
    // widths apart: at a width of 200 they stand 120 to the left and 120 to the right of the
    // centre.
    const float noWidth = no->getContentSize().width;
    // The background is centred and ends at half its height, so 0.47 puts the buttons' centres
    // just inside its lower edge. For a height of 600 that is 282 below the centre, 18 above the
    // edge.
    const float buttonsY = centre.y - backgroundSize.height * 0.47f;
    buy->setPosition(Vec2(centre.x - noWidth * 0.6f, buttonsY));
    no->setPosition(Vec2(centre.x + noWidth * 0.6f, buttonsY));

    // The price and the gem are children of the buy button, so they are placed in its coordinates
    // and move with it. Both start from the point at 60% of its width, the price centred half its
    // width to the left and the gem half its width to the right. On a button 200 wide, a price 80
    // wide is centred at 80 and a gem 30 wide at 135.
    const Size buySize = buy->getContentSize();
    const std::string priceText =
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(price));
    if (LabelBMFont* label = lobbyLabel(priceText, 0.75f)) {
        label->setPosition(Vec2(buySize.width * 0.6f - label->getContentSize().width * 0.5f, buySize.height * 0.45f));
        if (g_rMyGems < price) label->setColor(Color3B(255, 0, 0));
        buy->addChild(label, 1);
    }
    Sprite* gem = pictureOrEmpty(LockedMachinePopup::kGemMark);
    gem->setPosition(Vec2(buySize.width * 0.6f + gem->getContentSize().width * 0.5f, buySize.height * 0.5f));
    buy->addChild(gem, 1);

    Tools::initOpaqueBGEffect(popup, 0.2f, 200.f, false);
    parent->addChild(popup, kPopupZOrder);
}

// Builds one popup in two forms. Lounge and VIP machines name the balance that unlocks them, all
// others name the level; both forms also sell the machine for gems.
void showUnlockPopup(const std::string& tag, Node* parent) {
    GameConstants* constants = GameConstants::sharedGameConstants();
    const int price = constants->returnGemPriceForStageUnlockByTag(tag);
    LockedMachinePopup* popup = LockedMachinePopup::create(tag);
    if (!popup) {
        SmartLogger::log("Tools::dispStageLockedAlertViewByStage - cannot build the popup for %s", tag.c_str());
        return;
    }
    const Size window = windowSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);
    const bool loungeMachine = AppSettings::isVipLoungeTheme(tag);
    const bool balanceUnlock = loungeMachine || AppSettings::isVipTheme(tag);
    // Half of what the window has beyond the content area: 88 for a window 1136 wide, 0 for one of
    // exactly 960.
    const float shift = (window.width - kContentWidth) * 0.5f;
    // Moves the popup relative to the position it was created with, and only outside the lounge.
    if (!loungeMachine) popup->setPositionX(popup->getPositionX() - shift);

    Sprite* background = pictureOrEmpty(balanceUnlock ? LockedMachinePopup::kBalanceUnlockBackground
                                                      : LockedMachinePopup::kLevelUnlockBackground);
    background->setPosition(centre);
    popup->addChild(background, 1);
    const Size backgroundSize = background->getContentSize();

    MenuItem* unlock =
        popup->addButton(picture(LockedMachinePopup::kUnlockButton), picture(LockedMachinePopup::kUnlockButtonPressed),
                         [popup, price] { unlockFromUnlockPopup(popup, price); });
    MenuItem* close =
        popup->addButton(picture(LockedMachinePopup::kCloseButton), picture(LockedMachinePopup::kCloseButtonPressed),
                         [popup] { popup->closeByAction(); });
    // As in the other popup, a missing button ends the work before anything is shown.
    if (!unlock || !close) {
        SmartLogger::log("Tools::dispStageLockedAlertViewByStage - cannot build the buttons for %s", tag.c_str());
        return;
    }
    popup->setButtons(unlock, close);
    // Offsets are fractions of the background's size, so they follow the art if its size changes.
    // They must be measured again if the picture's own layout changes.
    unlock->setPosition(Vec2(centre.x, centre.y - backgroundSize.height * 0.49f));
    close->setPosition(Vec2(centre.x + backgroundSize.width * 0.358f, centre.y + backgroundSize.height * 0.255f));

    // This choice has to agree with the background chosen above, since each picture leaves its own
    // place for the number: under the centre line for a balance, right of the centre for a level.
    if (balanceUnlock) {
        const std::string amount =
            ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(
                AppSettings::getStageBalanceUnlockByStage(tag));
        if (LabelBMFont* label = lobbyLabel(amount, 0.66f)) {
            label->setPosition(Vec2(centre.x, centre.y - backgroundSize.height * 0.09f));
            // Within the balance form, yellow sets the lounge machines apart from the other VIP
            // machines.
            if (loungeMachine) label->setColor(Color3B(255, 255, 0));
            popup->addChild(label, 2);
        }
    } else if (LabelBMFont* label = lobbyLabel(decimal(constants->returnLevelNumForStageUnlockByTag(tag)), 0.66f)) {
        label->setPosition(Vec2(centre.x + backgroundSize.width * 0.141f, centre.y - backgroundSize.height * 0.038f));
        popup->addChild(label, 2);
    }
    // Unlike the gem popup's price, this label is a child of the popup, not of the button. Its
    // height is therefore taken from the button's position, and it must be placed after the button
    // is.
    if (LabelBMFont* label = lobbyLabel(decimal(price), 0.72f)) {
        label->setPosition(Vec2(centre.x + backgroundSize.width * 0.13f,
                                unlock->getPositionY() - unlock->getContentSize().height * 0.02f));
        popup->addChild(label, 2);
    }

    if (CShadowLayer* overlay = Tools::initOpaqueBGEffect(popup, 0.2f, 200.f, false))
        overlay->setPositionX(overlay->getPositionX() + shift);
    popup->setTag(kUnlockPopupTag);
    if (parent) parent->addChild(popup, kPopupZOrder);
}

}  // namespace

// A tap's popups: built the frame after their pictures are decoded on the workers, the touches held meanwhile.
void Tools::dispGemLockedAlertViewByStage(std::string tag) {
    Node* parent = nullptr;
    // The popup goes over the screen that shows the machine: the lounge for its own machines, the
    // lobby for the rest. A lounge that is not up leaves the parent null, and the tap ends in the
    // log below.
    if (AppSettings::isVipLoungeTheme(tag)) {
        if (LoungeScreen* lounge = ToolsHooks::get().lounge()) parent = lounge->asNode();
    } else {
        parent = LobbyScreen::currentNode();
    }
    if (!parent) {
        SmartLogger::log("Tools::dispGemLockedAlertViewByStage - no screen to show %s on", tag.c_str());
        return;
    }
    // The tag is captured by value, as the popup is built after this call has returned and its
    // parameter is gone.
    openScreenWhenDecoded(parent, LockedMachinePopup::gemLockedPictures(),
                          [tag, parent] { showGemLockedPopup(tag, parent); });
}

void Tools::dispStageLockedAlertViewByStage(std::string tag, Node* parent) {
    // The same test as in showUnlockPopup. The two must stay alike, or the pictures decoded ahead
    // would be those of the other form.
    const bool balanceUnlock = AppSettings::isVipLoungeTheme(tag) || AppSettings::isVipTheme(tag);
    openScreenWhenDecoded(parent, LockedMachinePopup::unlockPictures(balanceUnlock),
                          [tag, parent] { showUnlockPopup(tag, parent); });
}

// Picks one answer for a locked machine, and the order decides: maintenance first, then the lounge
// message, then the popup that sells the machine.
void Tools::dispLockedAlertViewByStage(int index, Node* layer) {
    // The index picks from the ordered machine list; an unknown machine (-1) has no answer either.
    if (index < 0 || index > kHighestMachineIndex) {
        SmartLogger::log("Tools::dispLockedAlertViewByStage - no machine at index %d", index);
        return;
    }
    const std::string tag = AppSettings::getStageTag(index);
    const int level = GameConstants::sharedGameConstants()->returnLevelNumForStageUnlockByTag(tag);
    // Asked before everything else, so a machine under maintenance is never offered for gems.
    if (AppSettings::isServerLocked(tag)) {
        displayMessage("Our team is refilling the machine with coins and fixing some issues, check back soon!",
                       "Down For Maintenance\u2026");
        return;
    }
    // The message needs a layer to stand on, so this branch is taken only when one was given.
    if (AppSettings::isVIPLounge(tag) && layer) {
        const nlohmann::json parameters = {{"level", g_nLevel}};
        // Reported at the tap, before the pictures are decoded, so the refusal counts even if the
        // message cannot be built. At level 12 the text is parameters={"level":12}.
        AnalyticX::reportQXEvent("QXANALYTIC_VIP_ACCESS_DENIED", "parameters=" + parameters.dump());
        openScreenWhenDecoded(layer, ToolsHooks::get().vipLockedMessagePictures(), [layer, level] {
            // Built only now, because the hook's pictures are meant to be decoded before the
            // message is created.
            Node* message = ToolsHooks::get().createVipLockedMessage(level);
            if (!message) {
                SmartLogger::log("Tools::dispLockedAlertViewByStage - cannot build the VIP lounge message");
                return;
            }
            layer->addChild(message, kPopupZOrder);
            message->setTag(kVipLockedMessageTag);
            message->setPosition(Vec2(0.f, 0.f));
        });
        return;
    }
    dispStageLockedAlertViewByStage(tag, layer);
}

void Tools::dispBalanceLockedAlertViewByStage(std::string tag) {
    // The amounts are fixed here, one billion for "kitties" and one million for any other tag.
    // They are not read from getStageBalanceUnlockByStage, which showUnlockPopup uses, so a change
    // there does not reach this text.
    const double amount = tag == "kitties" ? 1000000000.0 : 1000000.0;
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
    char message[128];
    // The fixed words take 35 characters, which leaves ample room for the amount. A longer text
    // would be cut at 127 characters, not written past the buffer.
    std::snprintf(message, sizeof(message), "Unlocks when reaching a balance of %s", text.c_str());
    displayMessage(message, "VIP Game");
}
