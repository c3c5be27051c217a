/*
 * Holds a row of pages and slides them all sideways by one window width per arrow press. The page
 * positions and m_nCurrentIndex have to change together, and refreshArrowsVisibility() then
 * matches the arrows and the shown page to the index. Removing a listed page goes from
 * removeChild() to clearAllInfoScreens(), where m_bClearing stops the two from calling each other
 * without end. onClose() gives up m_pPages, after which pushes are ignored.
 */
#include "stage/EditableInfoScreen.h"

#include <new>
#include <vector>

#include "base/Director.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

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
    if (!Layer::init()) return false;
    // A repeated init() keeps the existing list instead of leaking it. The retain() is matched by
    // one release, in onClose() or in the destructor.
    if (!m_pPages) {
        m_pPages = Array::create();
        if (!m_pPages) return false;
        m_pPages->retain();
    }
    m_fWindowWidth = Director::getInstance()->getWinSize().width;
    m_nCurrentIndex = 0;
    reloadArrows();
    return true;
}

EditableInfoScreen::~EditableInfoScreen() {
    if (m_pPages) m_pPages->release();
}

int EditableInfoScreen::getPageCount() const {
    // The signed result matters: for an empty list count - 1 is -1, so comparisons with the index
    // still hold.
    return m_pPages ? static_cast<int>(m_pPages->count()) : 0;
}

void EditableInfoScreen::reloadArrows() {
    if (m_pArrowsMenu) {
        // The arrows are children of the menu and go with it, so the three pointers are cleared
        // together.
        Layer::removeChild(m_pArrowsMenu, true);
        m_pArrowsMenu = nullptr;
        m_pLeftArrow = nullptr;
        m_pRightArrow = nullptr;
    }
    const Size win = Director::getInstance()->getWinSize();
    const std::string normal = Tools::imageNameForName("Others/SymbolStoreScreen/instructions_arrow_00");
    const std::string pressed = Tools::imageNameForName("Others/SymbolStoreScreen/instructions_arrow_01");
    m_pLeftArrow = MenuItemImage::create(normal, pressed, this, menu_selector(EditableInfoScreen::onLeft));
    m_pRightArrow = MenuItemImage::create(normal, pressed, this, menu_selector(EditableInfoScreen::onRight));
    m_pArrowsMenu = Menu::create();
    if (!m_pArrowsMenu) return;
    if (m_pLeftArrow) {
        // Both arrows use the same pictures; a negative x scale mirrors them for the left one.
        m_pLeftArrow->setScaleX(-1.f);
        m_pLeftArrow->setPosition(Vec2(m_pLeftArrow->getContentSize().width, win.height / 2.f));
        m_pArrowsMenu->addChild(m_pLeftArrow);
    }
    if (m_pRightArrow) {
        m_pRightArrow->setPosition(Vec2(win.width - m_pRightArrow->getContentSize().width, win.height / 2.f));
        m_pArrowsMenu->addChild(m_pRightArrow);
    }
    m_pArrowsMenu->setPosition(Vec2(0.f, 0.f));
    addChild(m_pArrowsMenu, 1);
    refreshArrowsVisibility();
}

void EditableInfoScreen::refreshArrowsVisibility() {
    const int count = getPageCount();
    // With three pages at index 0 only the right arrow shows. With no pages, 0 < -1 fails and both
    // are hidden.
    if (m_pRightArrow) m_pRightArrow->setVisible(m_nCurrentIndex < count - 1);
    if (m_pLeftArrow) m_pLeftArrow->setVisible(m_nCurrentIndex > 0);
    if (count > 0 && m_nCurrentIndex >= 0 && m_nCurrentIndex < count) {
        // Reordering at its own z puts it last among its equals, so it is drawn above the other pages.
        if (auto* page = dynamic_cast<Node*>(m_pPages->objectAtIndex(static_cast<size_t>(m_nCurrentIndex))))
            reorderChild(page, page->getZOrder());
    }
    // Only the page in view is shown: the others lie beside the window, and a page that takes every touch (a
    // popup's modal layer) would take, from there, the taps of the page the player sees.
    for (int i = 0; i < count; ++i) {
        if (auto* page = dynamic_cast<Node*>(m_pPages->objectAtIndex(static_cast<size_t>(i))))
            page->setVisible(i == m_nCurrentIndex);
    }
}

void EditableInfoScreen::pushInfoScreen(Node* page) {
    if (!page) {
        SmartLogger::log("infoScreen is NULL");
        return;
    }
    if (!m_pPages) return;
    // Taken before the page is added, so the first page gets slot 0.
    const int slot = getPageCount();
    m_pPages->addObject(page);
    // The page keeps its own layout inside its slot.
    page->setPositionX(page->getPositionX() + static_cast<float>(slot - m_nCurrentIndex) * m_fWindowWidth);
    addChild(page, 1);
    refreshArrowsVisibility();
}

void EditableInfoScreen::movePages(float dx) {
    if (!m_pPages) return;
    for (size_t i = 0; i < m_pPages->count(); ++i) {
        if (auto* page = dynamic_cast<Node*>(m_pPages->objectAtIndex(i))) page->setPositionX(page->getPositionX() + dx);
    }
}

void EditableInfoScreen::onRight(Ref*) {
    if (m_nCurrentIndex >= getPageCount() - 1) return;
    // Raising the index and moving the row left by one width keeps page i at i - m_nCurrentIndex
    // widths from the view; onLeft() does the reverse.
    ++m_nCurrentIndex;
    refreshArrowsVisibility();
    movePages(-m_fWindowWidth);
}

void EditableInfoScreen::onLeft(Ref*) {
    if (m_nCurrentIndex <= 0) return;
    --m_nCurrentIndex;
    refreshArrowsVisibility();
    movePages(m_fWindowWidth);
}

void EditableInfoScreen::clearAllInfoScreens() {
    if (m_bClearing || !m_pPages) return;
    m_bClearing = true;
    // A copy: each removal may reach this carousel's removeChild again.
    std::vector<Node*> pages;
    for (size_t i = 0; i < m_pPages->count(); ++i) {
        if (auto* page = dynamic_cast<Node*>(m_pPages->objectAtIndex(i))) pages.push_back(page);
    }
    // Removing pages can run code that lets go of this layer. The extra reference keeps it alive
    // until the last line, after which no member may be touched.
    retain();
    for (Node* page : pages) {
        // A page that has already left is skipped. The base version is called directly, so the
        // override is not entered for each page.
        if (page->getParent() == this) Layer::removeChild(page, true);
    }
    m_pPages->removeAllObjects();
    m_nCurrentIndex = 0;
    m_bClearing = false;
    refreshArrowsVisibility();
    release();
}

void EditableInfoScreen::removeChild(Node* child, bool cleanup) {
    // The cleanup argument has no effect on this path: the pages are always removed with cleanup.
    if (child && !m_bClearing && m_pPages && m_pPages->containsObject(child)) {
        clearAllInfoScreens();
        return;
    }
    Layer::removeChild(child, cleanup);
    // The child may already be destroyed here, so only its address is compared.
    if (child && child == m_pArrowsMenu) {
        m_pArrowsMenu = nullptr;
        m_pLeftArrow = nullptr;
        m_pRightArrow = nullptr;
    }
}

void EditableInfoScreen::onClose(Ref*) {
    clearAllInfoScreens();
    if (m_pPages) {
        m_pPages->release();
        m_pPages = nullptr;
    }
    // The stage forgets the carousel as it removes it.
    auto* stage = dynamic_cast<BaseStage*>(getParent());
    // Under another parent, or a stage that holds a different carousel, the layer takes itself
    // off.
    if (stage && stage->getEditableInfoScreen() == this) {
        stage->removeEditableInfoScreen();
    } else {
        removeFromParentAndCleanup(true);
    }
}
