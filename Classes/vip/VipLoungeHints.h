#pragma once
// The VIP lounge's hints: the "new" marks on the store and collection buttons, the back-to-lobby tooltip
// under the home button and the VIP collection introduction, all set up by the lounge's start-up.
//
// How the player (and the host's scripted player) uses it: the introduction is the modal layer tagged
// kIntroTag on the lounge, three pages of the curator's words; its button (kIntroFirstButtonTag + 1 on the
// first page, + 2 on the second, + 3, the OK of the third) turns the page, and OK closes it for good. The
// marks (tag kNewMarkTag on the button) bob until the store is first pressed or the hall first entered; the
// tooltip (tag kToolTipTag on the home button) shows once, on the first return from a VIP machine, and
// fades away by itself. Nothing here needs a tap to go on with the lounge except the introduction.
//
// While the introduction is up the lounge is busy and its grid takes no touches. Rendering thread only.

#include <string>
#include <vector>

#include "nodes/Node.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Ref;
class Sprite;
}  // namespace qx
class VipLounge;

class VipLoungeHints : public qx::Node {
public:
    static constexpr int kNewMarkTag = 231316;
    static constexpr int kToolTipTag = 231317;
    static constexpr int kIntroTag = 231318;
    static constexpr int kIntroZOrder = 5;
    // The introduction's buttons: this plus the page they lead to (3: the OK that closes it).
    static constexpr int kIntroFirstButtonTag = 231510;
    static constexpr int kIntroPages = 3;
    static constexpr float kToolTipFadeSeconds = 1.f;
    static constexpr float kToolTipStaySeconds = 10.f;

    // Added to the lounge by this call; nothing without a lounge.
    static VipLoungeHints* createWithLounge(VipLounge* lounge);
    void detachFromLounge() { m_lounge = nullptr; }

    // The "new" marks of the store and collection buttons not pressed yet.
    void manageFirstExperience();
    void manageBackToLobbyToolTip();
    // No sender: the first page; else the page of the sender's tag (kIntroFirstButtonTag + page).
    void presentVipCollectionFirstTimeUserExperiencePopup(qx::Ref* sender);

    // The six lines of the introduction, two a page.
    const std::vector<std::string>& getCollectionIntroTexts() const { return m_collectionIntroTexts; }
    qx::Node* getIntro() const;

private:
    // The name of the page's button (its static and pressed pictures): next, and OK on the last page.
    static std::string introButton(int page);
    // The introduction's pictures: its board and its pages' buttons.
    static std::vector<std::string> introPictures();
    VipLoungeHints() = default;
    void initVipCollectionTextVector();
    void addNewMark(qx::Node* button);

    VipLounge* m_lounge = nullptr;
    std::vector<std::string> m_collectionIntroTexts;
    qx::PicturesAhead m_introPictures;
};
