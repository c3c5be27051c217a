#pragma once
// The out-of-coins offer the server makes: its picture (downloaded with the offer, kept by
// TaskManager::saveDynamicNoMoreCoinsImageParams) split into one tappable column per coin pack of the
// application's offer (at most three, the leftmost for the first pack), a strip along the picture's bottom
// that leads to the coin store, and a close button. It presents itself only once that picture is loaded;
// otherwise the caller shows the plain NoMoneyLayer.
//
// How a player uses it: tap a pack's column (tags kDealButtonTag, kDealButtonTag + 1, kDealButtonTag + 2)
// to buy that pack through the platform store (sale type "NO_MORE_MONEY"; the columns stay blocked 0.5 s
// after a tap), the bottom strip (tag kStoreButtonTag) to go to the coin store, or the exit button (tag
// kExitButtonTag) to close the popup. A successful purchase removes the popup.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class DynamicNoMoneyLayer : public ModalLayer {
public:
    static constexpr int kExitButtonTag = 3161;
    static constexpr int kStoreButtonTag = 3162;
    static constexpr int kDealButtonTag = 3163;  // up to three: 3163 to 3165
    static constexpr int kMaxDeals = 3;
    static constexpr const char* kSaleType = "NO_MORE_MONEY";
    static constexpr const char* kPurchaseSource = "Dynamic-No-More-Coins";
    static constexpr float kDealPause = 0.5f;

    static DynamicNoMoneyLayer* create();
    // The popup of a player out of coins: this offer, its close telling the responder, when its picture is there,
    // else the plain no-money popup; nullptr when neither can be made.
    static ModalLayer* createOfferOrPlain(qx::Ref* responder, qx::SEL_CallFunc remove);
    // The pictures of the popup that would show now: the offer's (its downloaded picture, the close, and with its
    // drawn labels the packs' coin icons and fonts) when its picture is there, else the plain popup's.
    static std::vector<std::string> pictures();
    // The offer's downloaded picture is on the device: the offer, not the plain popup, shows.
    static bool hasOfferPicture();
    bool init() override;
    ~DynamicNoMoneyLayer() override;

    // Loads the offer's downloaded picture; false (and the popup does not present itself) when it is absent.
    bool loadOfferImage(const std::string& path);
    bool canPresentYourself() const { return m_bOfferImageLoaded; }
    void setSelectorRemoveNoMoneyLayer(qx::Ref* target, qx::SEL_CallFunc selector);
    // The responder is not retained: it is the screen that shows the popup.
    void registerResponder(qx::Ref* responder, qx::SEL_CallFunc onClosed, qx::SEL_CallFunc onOpenStore);

    void onClose(qx::Ref* sender = nullptr);
    void close();
    void onYes(qx::Ref* = nullptr) { close(); }
    void onNo(qx::Ref* = nullptr) { close(); }
    void onGoToStore(qx::Ref* sender = nullptr);
    void onBuy(qx::Ref* sender = nullptr);
    void onDeal(qx::Ref* sender);
    // Starts the store purchase of the offer's pack at index; false (logged) for no such pack, a pack of no
    // store product or of no whole coin count, or when the Java half cannot be called.
    bool purchaseItemNumber(int index);
    // Every deal column is disabled and enabled again after the seconds.
    void disableTouchTemporarily(float seconds);
    // "$" and the whole dollars anchored at its right middle at (0, 0), the cents raised to its right.
    static qx::Node* getPriceLabelForPackName(const std::string& productId, const std::string& font);
    void removeSceneCache();

    int getDealCount() const { return m_nDealCount; }
    qx::MenuItem* getDealArea(int index) const;
    qx::MenuItem* getStoreArea() const { return m_pStoreArea; }
    qx::MenuItem* getExitButton() const { return m_pExitButton; }
    qx::Sprite* getPicture() const { return m_pPicture; }

    // The out-of-coins popup of a screen that is no BaseStage (the grid machines, video poker), kept in the
    // screen's slot: this offer when its picture is in, else the plain NoMoneyLayer (tag kPlainPopupTag),
    // either with the screen as its responder (closed, openStore). A popup still in the slot goes first. The
    // new one is added to the screen at zOrder, scaled from 0.7 to 1.0 over 0.15 s, and the placement
    // "not_enough_coins" is asked for; the slot stays empty (logged) when neither popup can be built. The
    // screen's callbacks take it away with removeFromScreen.
    static constexpr int kPlainPopupTag = 6546441;
    static void showOnScreen(qx::Node* screen, qx::RefPtr<qx::Node>& slot, int zOrder, qx::SEL_CallFunc closed,
                             qx::SEL_CallFunc openStore);
    static void removeFromScreen(qx::RefPtr<qx::Node>& slot);

protected:
    DynamicNoMoneyLayer() = default;
    bool initLoad();
    void addDealLabels();
    void enableDeals(float dt);
    void onPurchaseComplete(qx::Ref* object);
    void callRemoveSelector();

    int m_nDealCount = 0;
    bool m_bOfferImageLoaded = false;
    qx::Vec2 m_offset;
    qx::Sprite* m_pPicture = nullptr;
    qx::MenuItem* m_pStoreArea = nullptr;
    qx::MenuItem* m_pDealAreas[kMaxDeals] = {nullptr, nullptr, nullptr};
    qx::MenuItem* m_pExitButton = nullptr;
    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pfnOnClosed = nullptr;
    qx::SEL_CallFunc m_pfnOnOpenStore = nullptr;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pfnRemoveSelector = nullptr;
};
