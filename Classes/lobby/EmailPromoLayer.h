#pragma once
// The e-mail offer popup: built hidden and counted as a popup only when it shows itself; the Java half's
// e-mail dialog hands it the typed address. The offer's content and its request come with the lobby's own
// work; until then the address is kept for it (and never logged: it is the player's).

#include <string>

#include "app/ModalLayer.h"

class EmailPromoLayer : public ModalLayer {
public:
    static EmailPromoLayer* create();
    bool init() override;
    ~EmailPromoLayer() override;

    // The e-mail offer while it exists, else nullptr.
    static EmailPromoLayer* getInstance();

    // Shows the offer and counts it as an open popup.
    void show();
    void onEmailEntered(const std::string& text);
    const std::string& getEnteredEmail() const { return _email; }

protected:
    EmailPromoLayer() = default;

private:
    std::string _email;
};
