#include "stage/EditableInfoScreen.h"

#include <new>

EditableInfoScreen* EditableInfoScreen::create() {
    auto* layer = new (std::nothrow) EditableInfoScreen();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool EditableInfoScreen::init() {
    if (!qx::Layer::init()) return false;
    m_pPages = qx::Array::create();
    if (!m_pPages) return false;
    m_pPages->retain();
    setVisible(false);
    return true;
}

EditableInfoScreen::~EditableInfoScreen() {
    if (m_pPages) m_pPages->release();
}

void EditableInfoScreen::pushInfoScreen(qx::Node* page) {
    if (!page || !m_pPages) return;
    m_pPages->addObject(page);
    page->setVisible(false);
    addChild(page);
}

int EditableInfoScreen::getPageCount() const {
    return m_pPages ? static_cast<int>(m_pPages->count()) : 0;
}
