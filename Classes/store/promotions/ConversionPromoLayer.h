#pragma once
// The currency conversion offer popup: a fixed amount of one currency exchanged for a fixed amount of another
// at the server's rate (for instance 10 black diamonds for 50000 coins). Its picture carries both amounts and
// their currency icons; "BDCONVERSION_OPENED" is reported when the picture arrives.
//
// How a player uses it: the promotions manager shows it while the player holds at least the amount given up.
// A tap on the offer's button drawn at the lower right of the picture (kOfferButtonTag) opens a confirmation
// prompt with both amounts; the prompt's close button (kPromptCloseButtonTag) takes it away again, its accept
// area at the bottom (kPromptAcceptButtonTag) reports "BDCONVERSION_ACCEPTED" and makes the deal: the balance
// is checked again, the amount given up is debited and the amount received credited in one wallet step, the
// balance panel counts the received currency up, and the popup slides out. The close button
// (kCloseButtonTag, top-right corner) closes without a deal.
//
// The deal runs once: an accept pressed again during the slide-out, or after the popup began closing, moves
// nothing. A deal the balance no longer covers closes the popup without moving anything (logged), so the
// wallet never goes below zero. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "store/promotions/FramedPromoPopupLayer.h"

namespace qx {
class LabelBMFont;
}  // namespace qx

class ConversionPromoData;

class ConversionPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "CONVERSION_PROMO_READY";
    static constexpr const char* kArtFolder = "Others/ConversionPromo/";
    static constexpr const char* kOpenedEvent = "BDCONVERSION_OPENED";
    static constexpr const char* kAcceptedEvent = "BDCONVERSION_ACCEPTED";
    static constexpr const char* kDealSound = "Sound/AllSound/buy_diamonds.mp3";
    static constexpr int kCloseButtonTag = 8335;
    static constexpr int kOfferButtonTag = 8336;
    static constexpr int kPromptCloseButtonTag = 8337;
    static constexpr int kPromptAcceptButtonTag = 8338;
    // The prompt's menu and the prompt, as children of the picture holder.
    static constexpr int kPromptMenuTag = 3;
    static constexpr int kPromptTag = 4;

    // Nothing for no record.
    static ConversionPromoLayer* createWithPromoData(ConversionPromoData* record);
    bool initWithPromoData(ConversionPromoData* record);

    // The player's whole amount of "coins" (the balance cut towards zero), "gems" or "diamonds" (black
    // diamonds), as stored; 0 for any other text.
    static int64_t getBalanceForCurrency(const std::string& currency);
    // The currency's icon and amount font; "" for a text outside the three.
    static std::string getCurrencyImageName(const std::string& currency);
    static std::string getFontByCurrency(const std::string& currency);
    // The balance panel's options for a credit of the currency.
    static unsigned int balanceToolOptionsFor(const std::string& currency);

    ConversionPromoData* getPromoData() const { return promoData; }
    PromoKind promoKind() const override { return PromoKind::Conversion; }
    const char* readyEvent() const override { return kReadyEvent; }

    // The offer button: the confirmation prompt (one at a time; the button is off while it is open).
    void promtUserForAccept();
    void onPromptClose(qx::Ref* sender);
    void onAccept(qx::Ref* sender);
    // Once: the balance checked, the debit and credit in one wallet step, the panel, the sound, the close.
    void performConversionDeal();
    void onAction(qx::Ref* sender) override;
    void onClose(qx::Ref* sender) override;
    void removePromo() override;
    // Shown, it holds its prompt's pictures decoded for the offer button.
    void show() override;
    // The prompt's pictures besides the currency icons the popup shows already.
    static std::vector<std::string> promptPictures();

    bool isPromptOpen() const { return prompt != nullptr; }
    bool isDealDone() const { return dealDone; }
    qx::Sprite* getPrompt() const { return prompt; }
    qx::MenuItem* getPromptCloseButton() const { return promptCloseButton; }
    qx::MenuItem* getPromptAcceptButton() const { return promptAcceptButton; }
    qx::LabelBMFont* getFromLabel() const { return fromLabel; }
    qx::LabelBMFont* getToLabel() const { return toLabel; }

protected:
    ConversionPromoLayer() = default;
    ~ConversionPromoLayer() override;
    // No entrance: it is simply there.
    void runEntrance() override {}

    // The picture, then the amounts drawn on it and the opened event.
    bool placePromoPicture(qx::Sprite* picture) override;
    // The currency icons and the amounts' fonts.
    std::vector<std::string> picturesWithPicture() const override;

private:
    void initDynamicText();
    void reportConversionEvent(const char* name) const;

    ConversionPromoData* promoData = nullptr;
    bool dealDone = false;
    qx::Sprite* prompt = nullptr;
    qx::Node* promptBackground = nullptr;
    qx::Node* promptHolder = nullptr;
    qx::MenuItem* promptCloseButton = nullptr;
    qx::MenuItem* promptAcceptButton = nullptr;
    qx::Sprite* fromIcon = nullptr;
    qx::Sprite* toIcon = nullptr;
    qx::LabelBMFont* fromLabel = nullptr;
    qx::LabelBMFont* toLabel = nullptr;
    qx::PicturesAhead promptAhead;
};
