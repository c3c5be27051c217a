#pragma once
// What every offer popup of the promotions does the same way: a popup is made from its offer's record,
// fetches its picture, announces once the picture is in place (its kind's ready notification, no object),
// is placed under a screen by the promotions manager, shows itself, and closes once, ending in removePromo.
//
// Pictures: every popup's picture is saved where LinkedFileNames puts offer pictures ("promoImages/", a name
// made of a hash of the whole link and the link's picture extension), so a link can never name one of the
// player's files, and two links that end alike never share a file. Each popup receives only the picture it
// asked for.
//
// Counting: a popup is built without being counted as an open popup; it counts from when show() puts it
// on screen and gives its count back when it leaves the scene (ModalLayer's counting), so offers waiting in
// a list, or dropped unshown, never hold the count up.
//
// Analytics: button presses report "PROMOTION_ACTION_PERFORMED" either as text,
// parameters={"promoId":"...","placement":"..."} written by the JSON writer with the odds id "NO_ODDS", or
// as a dictionary {"promoId", "placement"} under "parameters"; each popup says which.
//
// Shown flag: a popup show() put up holds its kind's shown flag (set by the manager's display) and gives it
// back once: when it is removed, or when it leaves its screen without closing (its screen replaced), so the
// next offer of its kind can come.
//
// A subclass gives its kind (the manager's shown flag that removePromo clears), its ready notification and
// where its picture goes; it may change the entrance and the closing. Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "store/promotions/PromotionsManager.h"
#include "tools/ModalLayer.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class PromoPopupLayer : public ModalLayer {
public:
    static constexpr const char* kActionEvent = "PROMOTION_ACTION_PERFORMED";
    static constexpr const char* kOpenSound = "Sound/AllSound/promotion_popup_open_sound.mp3";
    static constexpr const char* kCloseSound = "Sound/AllSound/promotion_popup_close_sound.mp3";

    // The text form's parameters: parameters={"promoId":"42","placement":"store_open"}.
    static std::string promoActionParameters(const std::string& promoId, const std::string& placement);
    static void reportPromoActionText(const std::string& promoId, const std::string& placement);
    // A picture download's answer (ImageParameters) saved as the offer picture of the link, decoded on the texture
    // cache's workers and made into a sprite, not yet placed, which `then` gets on the game thread in a later frame
    // (the next one on the host); nullptr (logged with what) when nothing came or it cannot be saved (then at
    // once), or when it does not load. `owner` is kept until then. The pictures `alongside` (what the caller shows
    // with it) are decoded with it, before `then`.
    static void spriteFromDownload(qx::Ref* owner, qx::Ref* parameters, const std::string& url, const char* what,
                                   std::function<void(qx::Sprite*)> then,
                                   const std::vector<std::string>& alongside = {});
    static void reportPromoActionDictionary(const std::string& promoId, const std::string& placement);

    // Asks for the picture at the link; the answer comes to setImageTexture on the game thread. The link is
    // kept (the picture's file name is made from it).
    virtual void loadPromoImage(const std::string& url);
    // The download's answer: ImageParameters, or nothing when the fetch failed (the popup then stays
    // unloaded and is never shown). Saves the bytes, and once the picture is decoded on the workers (in a later
    // frame) places it (placePromoPicture) and posts the kind's ready notification, once.
    virtual void setImageTexture(qx::Ref* parameters);
    // The picture is in (the arrival's last step, also for a picture that came without a download): the
    // popup is loaded and posts its kind's ready notification, once.
    void onPromoImageLoaded();
    bool isImageLoaded() const { return imageLoaded; }
    const std::string& getCreationDate() const { return creationDate; }
    const std::string& getPromoImageUrl() const { return promoImageUrl; }
    qx::Sprite* getPromoPicture() const { return promoPicture; }

    // Called by the manager right after the popup was added to its parent: counts it as an open popup and
    // runs the entrance (runEntrance).
    virtual void show();
    // Starts the closing once; a second call while closing does nothing. Ends in removePromo.
    virtual void closePromo();
    // Clears the kind's shown flag (where the kind has one) and removes the popup from its parent.
    virtual void removePromo();
    // A shown popup leaving its screen gives its kind's shown flag back (giveBackShownFlag).
    void onExit() override;
    bool isClosing() const { return closing; }

    virtual PromoKind promoKind() const = 0;
    virtual const char* readyEvent() const = 0;

protected:
    PromoPopupLayer() = default;

    // A popup's two-phase construction from its record: the popup's init step, then autoreleased; nullptr
    // (the popup freed) when the allocation failed or the step refuses.
    template <typename Layer, typename Record>
    static Layer* createWithRecord(Layer* layer, bool (Layer::*initStep)(Record*), Record* record) {
        if (layer && (layer->*initStep)(record)) {
            layer->autorelease();
            return layer;
        }
        delete static_cast<PromoPopupLayer*>(layer);
        return nullptr;
    }

    // ModalLayer's initialisation without counting, and the creation date.
    bool initPromoPopup();
    // Puts the loaded picture on the popup; by default in the middle of the window, scaled to fit it. False
    // refuses the picture (the popup stays unloaded).
    virtual bool placePromoPicture(qx::Sprite* picture);
    // The pictures placePromoPicture shows beside the downloaded one (none by default), decoded on the workers
    // with it.
    virtual std::vector<std::string> picturesWithPicture() const { return {}; }
    // The entrance show() runs; by default the opening sound and the picture popping in.
    virtual void runEntrance();
    // The closing animation; returns its length in seconds, after which removePromo runs. By default the
    // closing sound and the picture popping out.
    virtual float runClosing();

    // Plays one of the popups' sounds.
    static void playPromoSound(const char* name);

    // What the kind's flag is: by default its shown flag in the shared manager (when the manager is still
    // there at the end of the process); a kind without one clears nothing.
    virtual void clearShownFlag();
    // The kind's shown flag given back once, and only by a popup show() put up: leaving the screen, and a
    // destructor of a kind whose popup frees the kind however it goes.
    void giveBackShownFlag();

    bool imageLoaded = false;
    bool closing = false;
    bool shownFlagHeld = false;
    std::string creationDate;
    std::string promoImageUrl;
    qx::Sprite* promoPicture = nullptr;
};
