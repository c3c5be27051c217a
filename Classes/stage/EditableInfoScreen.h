#pragma once
// The carousel of information pages that features fill with pages of their own (the rotating-jackpot
// instructions, the rotating-Santa popup, the VIP suits): pages are pushed onto it and the player steps
// through them with two arrows. Page i stands i window widths right of the current one; an arrow moves
// every page by one window width. The current page is drawn above the others.
//
// Removing any page (a page that closes itself, or removeChild of a page) empties the whole carousel. The
// stage makes one per machine visit (z 22) and removes it.

#include "data/Array.h"
#include "nodes/Layer.h"

namespace qx {
class Menu;
class MenuItem;
}  // namespace qx

class EditableInfoScreen : public qx::Layer {
public:
    static EditableInfoScreen* create();
    bool init() override;
    ~EditableInfoScreen() override;

    // Appends the page and adds it at z 1; a missing page is logged and ignored.
    void pushInfoScreen(qx::Node* page);
    void onLeft(qx::Ref* sender = nullptr);
    void onRight(qx::Ref* sender = nullptr);
    // The right arrow while a page follows, the left one while one comes before; the current page on top.
    void refreshArrowsVisibility();
    void reloadArrows();
    void clearAllInfoScreens();
    // Empties the list and leaves the stage (through the stage, which forgets it).
    void onClose(qx::Ref* sender = nullptr);
    void removeChild(qx::Node* child, bool cleanup = true) override;

    int getPageCount() const;
    int getCurrentIndex() const { return m_nCurrentIndex; }
    qx::MenuItem* getLeftArrow() const { return m_pLeftArrow; }
    qx::MenuItem* getRightArrow() const { return m_pRightArrow; }

protected:
    EditableInfoScreen() = default;
    void movePages(float dx);

    qx::Array* m_pPages = nullptr;
    float m_fWindowWidth = 0.f;
    qx::MenuItem* m_pLeftArrow = nullptr;
    qx::MenuItem* m_pRightArrow = nullptr;
    qx::Menu* m_pArrowsMenu = nullptr;
    int m_nCurrentIndex = 0;
    // While every page is being taken off: the pages' own removals must not empty the list again.
    bool m_bClearing = false;
};
