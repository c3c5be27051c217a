#pragma once
// The carousel of extra info pages that features fill with explanation pages of their own (the mini-jackpot
// instructions, the VIP suits ...). Hidden until a page is shown; the stage creates one per machine visit.

#include "data/Array.h"
#include "nodes/Layer.h"

class EditableInfoScreen : public qx::Layer {
public:
    static EditableInfoScreen* create();
    bool init() override;
    ~EditableInfoScreen() override;
    // Appends the page (kept hidden until the carousel shows it); a null page is ignored.
    void pushInfoScreen(qx::Node* page);
    int getPageCount() const;

protected:
    EditableInfoScreen() = default;
    qx::Array* m_pPages = nullptr;
};
