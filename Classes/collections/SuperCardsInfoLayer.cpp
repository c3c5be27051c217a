#include "collections/SuperCardsInfoLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string infoImage(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, SuperCardsInfoLayer::kFeature);
}

}  // namespace

SuperCardsInfoLayer* SuperCardsInfoLayer::create() {
    auto* layer = new (std::nothrow) SuperCardsInfoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SuperCardsInfoLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 0))) {
        addChild(dark);
        dark->runAction(FadeTo::create(0.3f, 180));
    }
    for (int page = 1; page <= kPageCount; ++page) {
        Sprite* picture = Sprite::create(
            infoImage(String::createWithFormat("super_cards_Info_0%d%s", page, "-popup-bg")->getString()));
        if (!picture) {
            SmartLogger::log("SuperCardsInfoLayer::init - no picture for page %d", page);
            return false;
        }
        picture->setPosition(centre);
        addChild(picture, 1);
        m_pages.push_back(picture);
    }
    const Size pageSize = m_pages.front()->getContentSize();
    for (int page = 0; page < kPageCount; ++page) {
        Sprite* dot = Sprite::create(infoImage("super_cards_info_page_indicator"));
        if (!dot) break;
        const float spacing = 1.5f * dot->getContentSize().width;
        dot->setPosition(Vec2(centre.x + (static_cast<float>(page) - 0.5f) * spacing,
                              centre.y - 0.5f * pageSize.height + dot->getContentSize().height));
        addChild(dot, 2);
        m_indicators.push_back(dot);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    const struct {
        const char* art;
        SEL_MenuHandler selector;
        int tag;
        Vec2 at;
    } buttons[] = {
        {"super_cards_info_arrow_left", menu_selector(SuperCardsInfoLayer::onLeft), kLeftTag,
         Vec2(centre.x - 0.5f * pageSize.width, centre.y)},
        {"super_cards_info_arrow_right", menu_selector(SuperCardsInfoLayer::onRight), kRightTag,
         Vec2(centre.x + 0.5f * pageSize.width, centre.y)},
        {"super_cards_info_btn_close", menu_selector(SuperCardsInfoLayer::onClose), kCloseTag,
         Vec2(centre.x + 0.47f * pageSize.width, centre.y + 0.44f * pageSize.height)},
    };
    for (const auto& entry : buttons) {
        MenuItem* item = MenuItemImage::create(infoImage(std::string(entry.art) + "_static"),
                                               infoImage(std::string(entry.art) + "_pressed"), this, entry.selector);
        if (!item) {
            if (entry.tag == kCloseTag) {
                SmartLogger::log("SuperCardsInfoLayer::init - no close button picture");
                return false;
            }
            continue;
        }
        item->setTag(entry.tag);
        item->setPosition(entry.at);
        menu->addChild(item);
    }
    addChild(menu, 3);
    showPage(1);
    return true;
}

void SuperCardsInfoLayer::showPage(int page) {
    m_page = page;
    for (size_t index = 0; index < m_pages.size(); ++index) {
        m_pages[index]->setVisible(static_cast<int>(index) + 1 == page);
    }
    for (size_t index = 0; index < m_indicators.size(); ++index) {
        m_indicators[index]->setOpacity(static_cast<int>(index) + 1 == page ? 255 : 110);
    }
}

void SuperCardsInfoLayer::onLeft(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    showPage(m_page <= 1 ? kPageCount : m_page - 1);
}

void SuperCardsInfoLayer::onRight(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    showPage(m_page >= kPageCount ? 1 : m_page + 1);
}

void SuperCardsInfoLayer::onClose(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    retain();
    NotificationCenter::getInstance()->postNotification(kCloseEvent, this);
    removeFromParentAndCleanup(true);
    release();
}
