/*
 * Lays out the instructions popup from top to bottom, with the rows placed from the measured sizes
 * of the pictures, and sends the Go press to the Bubbles game that holds it. init uses the
 * pictures without a null check, so it relies on spriteOrEmpty giving a sprite even for a missing
 * file.
 */
#include "bonus/common/BubbleIntroLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/Bubbles.h"
#include "data/ResourceManager.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

Sprite* picture(const char* name) {
    const std::string shown = std::string("Others/Bubbles/") + name;
    return BonusArt::spriteOrEmpty(Tools::imageNameForName(shown), "BubbleIntroLayer::init", shown);
}

}  // namespace

BubbleIntroLayer* BubbleIntroLayer::create() {
    auto* layer = new (std::nothrow) BubbleIntroLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BubbleIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();

    m_pIntroBox = picture("introBox");
    const Vec2 box(0.5f * window.width, 0.5f * window.height);
    const Size boxSize = m_pIntroBox->getContentSize();
    m_pIntroBox->setPosition(box);
    addChild(m_pIntroBox, 1);

    m_pPopAsManyText = picture("popAsManyText");
    const Size popSize = m_pPopAsManyText->getContentSize();
    // Centred one text height below the top edge of the box, which leaves a margin of half the
    // text. With the box centred at y 160 and 300 high and a text 30 high, the centre is 160 + 150
    // - 30 = 280.
    m_pPopAsManyText->setPosition(Vec2(box.x, box.y + boxSize.height / 2.f - popSize.height));
    addChild(m_pPopAsManyText, 2);

    m_pCollectText = picture("collectText");
    const Size collectSize = m_pCollectText->getContentSize();
    m_pCollectText->setPosition(
        Vec2(box.x, m_pPopAsManyText->getPositionY() - popSize.height / 2.f - collectSize.height));
    addChild(m_pCollectText, 2);

    m_pBombBox = picture("bombBox");
    const Size bombSize = m_pBombBox->getContentSize();
    // The three boxes share this row and are spaced by the bomb box's width, so they stand edge to
    // edge when equally wide. A box 60 high is centred 40 below the text's lower edge, a gap of
    // 10.
    const float row = m_pCollectText->getPositionY() - collectSize.height / 2.f - bombSize.height / 1.5f;
    m_pBombBox->setPosition(Vec2(box.x - bombSize.width, row));
    addChild(m_pBombBox, 2);
    m_pTimeBox = picture("timeBox");
    m_pTimeBox->setPosition(Vec2(box.x, row));
    addChild(m_pTimeBox, 2);
    m_pGemBox = picture("gemBox");
    m_pGemBox->setPosition(Vec2(box.x + bombSize.width, row));
    addChild(m_pGemBox, 2);

    // Without its pictures the button is still there to start the game.
    m_pGoItem = PictureButton::create(Tools::imageNameForName("Others/Bubbles/goButton"),
                                      Tools::imageNameForName("Others/Bubbles/goButtonPressed"), this,
                                      menu_selector(BubbleIntroLayer::onStart),
                                      Size(0.2f * window.width, 0.1f * window.height), "BubbleIntroLayer::init");
    m_pGoItem->setTag(kGoTag);
    m_pGoItem->setPosition(Vec2(box.x, box.y - boxSize.height / 2.f + m_pGoItem->getContentSize().height));
    Menu* menu = Menu::createWithItem(m_pGoItem);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kGoMenuPriority);
    addChild(menu, 3);
    return true;
}

BubbleIntroLayer::~BubbleIntroLayer() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (Sprite* sprite : {m_pIntroBox, m_pCollectText, m_pPopAsManyText, m_pBombBox, m_pTimeBox, m_pGemBox})
        resources->removeSprite(sprite);
    resources->removeMenuItem(m_pGoItem);
}

void BubbleIntroLayer::onStart(Ref*) {
    // removeIntro takes this popup off its parent and may free it, so nothing here may follow the
    // call. Under any other parent the press does nothing.
    if (auto* game = dynamic_cast<Bubbles*>(getParent())) game->removeIntro();
}
