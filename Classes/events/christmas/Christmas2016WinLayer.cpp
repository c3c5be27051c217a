/*
 * Builds a modal prize popup and runs it through a fixed order of steps. createWithPrize sets up
 * the nodes at once, with the box and the collect button hidden. The sledge theme first waits for
 * its sledge, and both paths meet in showPrizeBox, which drives setShownAmount until the full
 * prize stands and the button appears. onCollect ends the sequence by calling the target and
 * taking the popup off its parent. g_sCurrentTheme picks the pictures, font, sounds and path.
 */
#include "events/christmas/Christmas2016WinLayer.h"

#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/BarStage.h"
#include "machines/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "Christmas2016WinLayer";
constexpr const char* kSledgeTheme = "christmas2016";

Sprite* picture(const char* name, const Size& standIn) {
    return BarStage::themePicture(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), standIn, kOwner);
}

}  // namespace

Christmas2016WinLayer* Christmas2016WinLayer::createWithPrize(double prize, Ref* target, SEL_CallFunc selector) {
    auto* layer = new (std::nothrow) Christmas2016WinLayer();
    if (layer && layer->initWithPrize(prize, target, selector)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Christmas2016WinLayer::~Christmas2016WinLayer() {
    // Pairs with the retain in initWithPrize. When ModalLayer::init fails, the pointer is still
    // null and nothing is released.
    QX_SAFE_RELEASE(m_pTarget);
}

bool Christmas2016WinLayer::initWithPrize(double prize, Ref* target, SEL_CallFunc selector) {
    if (!ModalLayer::init()) return false;
    m_dPrize = prize;
    m_pTarget = target;
    if (m_pTarget) m_pTarget->retain();
    m_pSelector = selector;

    const Size window = Director::getInstance()->getWinSize();
    setContentSize(window);
    Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 180.f);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect("barwin_blizzard.mp3", g_sCurrentTheme);
        sound->playStageEffect("barwin_santa_ride.mp3", g_sCurrentTheme);
    }

    m_pPrizeBox = picture("barwin_prize_box", Size(640.f, 420.f));
    if (m_pPrizeBox) {
        m_pPrizeBox->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
        // Hidden until showPrizeBox. The amount label is a child of the box and hides with it, but
        // the collect button sits in a menu of the layer and needs its own switch.
        m_pPrizeBox->setVisible(false);
        addChild(m_pPrizeBox, 1);
        const Size box = m_pPrizeBox->getContentSize();
        m_pPrizeLabel = BarStageWinLayer::createPrizeLabel(
            "0", Tools::fontNameByStageWithStageWithNoCache("barwin_amount_font", g_sCurrentTheme), kOwner);
        if (m_pPrizeLabel) {
            m_pPrizeLabel->setPosition(Vec2(0.5f * box.width, 0.5f * box.height));
            m_pPrizeBox->addChild(m_pPrizeLabel, 1);
        }
        m_pCollectButton = BarStage::themeButton(
            Tools::imageNameByStageWithStage("barwin_btn_collect_static", g_sCurrentTheme),
            Tools::imageNameByStageWithStage("barwin_btn_collect_pressed", g_sCurrentTheme), this,
            menu_selector(Christmas2016WinLayer::onCollect), Size(260.f, 90.f), kOwner);
        if (m_pCollectButton) {
            // Just inside the box's lower edge: a box 420 high puts the button 189 below the
            // window's centre, 21 above the edge at 210.
            m_pCollectButton->setPosition(Vec2(0.5f * window.width, 0.5f * window.height - 0.45f * box.height));
            m_pCollectButton->setVisible(false);
            if (Menu* menu = Menu::create(m_pCollectButton, nullptr)) {
                menu->setPosition(Vec2::ZERO);
                menu->setTouchPriority(kTouchPriority);
                addChild(menu, 2);
            }
        }
    }

    if (g_sCurrentTheme == kSledgeTheme) {
        m_pSledge = picture("barwin_santa_sledge", Size(420.f, 200.f));
        if (m_pSledge) {
            // Half the width past each side keeps the sledge off screen at both ends. At 420 wide
            // its centre starts at -210 and ends 210 beyond the right edge.
            const float half = 0.5f * m_pSledge->getContentSize().width;
            m_pSledge->setPosition(Vec2(-half, 0.7f * window.height));
            addChild(m_pSledge, 3);
            m_pSledge->runAction(Sequence::create(MoveTo::create(kSledgeSeconds, Vec2(window.width + half, 0.8f * window.height)),
                                                  RemoveSelf::create(), nullptr));
        }
        // The wait runs on the popup and not on the sledge, so the box still comes when there is
        // no sledge sprite.
        runAction(Sequence::create(DelayTime::create(kSledgeSeconds), TZFuncHelper::create([this] { showPrizeBox(); }),
                                   nullptr));
    } else {
        showPrizeBox();
    }
    return true;
}

void Christmas2016WinLayer::setShownAmount(double amount) {
    if (!m_pPrizeLabel || !m_pPrizeBox) return;
    m_pPrizeLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
    const Size box = m_pPrizeBox->getContentSize();
    // Fitted again at each amount, because the text grows as digits and commas are added; the
    // limits are 70 percent of the box's width and 30 percent of its height.
    m_pPrizeLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(0.7f * box.width, 0.3f * box.height, m_pPrizeLabel, true));
}

// The box, then the count-up in even steps; the last step shows the exact prize and the collect button.
void Christmas2016WinLayer::showPrizeBox() {
    if (m_pSledge && m_pSledge->getParent()) m_pSledge->removeFromParentAndCleanup(true);
    m_pSledge = nullptr;
    if (!m_pPrizeBox) return;
    m_pPrizeBox->setVisible(true);
    m_nCountUpStep = 0;
    setShownAmount(0.0);
    auto step = TZFuncHelper::create([this] {
        ++m_nCountUpStep;
        // Computed from the step number and not by adding up, so rounding does not pile up. A
        // prize of 1000 shows 25, 50, 75 and so on, and 40 steps of 0.04 s take 1.6 s.
        setShownAmount(m_dPrize / kCountUpSteps * m_nCountUpStep);
    });
    runAction(Sequence::create(Repeat::create(Sequence::create(DelayTime::create(kCountUpStepSeconds), step, nullptr),
                                              kCountUpSteps),
                               TZFuncHelper::create([this] {
                                   setShownAmount(m_dPrize);
                                   if (m_pCollectButton) m_pCollectButton->setVisible(true);
                               }),
                               nullptr));
}

void Christmas2016WinLayer::onCollect(Ref*) {
    if (m_bCollected) return;
    // Set before the target is called, so a press that arrives during that call returns at the
    // check above.
    m_bCollected = true;
    if (m_pCollectButton) m_pCollectButton->setEnabled(false);
    SmartLogger::log("Christmas2016WinLayer::onCollect - %.0f collected", m_dPrize);
    // The popup may be the last holder of itself through its parent: keep it until the call is over.
    retain();
    if (m_pTarget && m_pSelector) (m_pTarget->*m_pSelector)();
    removeFromParentAndCleanup(true);
    release();
}
