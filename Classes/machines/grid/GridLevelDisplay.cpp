/*
 * Moves the level bar with its particle and runs the level-up tooltip from its growth under the
 * level label to its removal, after which the caller's callback gets the point it hung from. The
 * screen's nodes come in through setNodes, and a step whose node is missing is skipped. The
 * tooltip, its marker and its expand button are plain pointers that are cleared together, while
 * the machine-unlocked layer is held by a reference. The player's choice is stored in AppSettings,
 * so it outlasts the tooltip it was made on.
 */
#include "machines/grid/GridLevelDisplay.h"

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/LevelUpTooltipArt.h"
#include "stage/ThemeUnlockedLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string commas(double value) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
}

}  // namespace

// The pointers are kept without a reference, so the nodes must outlive their use here. Null is
// accepted for a node the screen lacks.
void GridLevelDisplay::setNodes(Node* topBar, LabelBMFont* levelLabel, LabelBMFont* progressLabel, ProgressTimer* bar,
                                ParticleSystemQuad* particle) {
    m_pTopBar = topBar;
    m_pLevelLabel = levelLabel;
    m_pProgressLabel = progressLabel;
    m_pBar = bar;
    m_pParticle = particle;
}

void GridLevelDisplay::showProgressText(float experience, float needed) {
    if (m_pProgressLabel) m_pProgressLabel->setString(GridMachineScreen::levelPercentText(experience, needed));
}

// The fraction runs from 0 to 1 and the rise is measured from what the bar shows now. From 30
// percent, a fraction of 0.5 gives a rise of 20 and so a move of 1 second. The particle's point
// counts from the bar's position as its top left corner: along the width by the fraction, and half
// the height down.
void GridLevelDisplay::showProgress(double fraction) {
    if (!m_pBar) return;
    const auto percent = static_cast<float>(fraction * 100.0);
    const float rise = percent - m_pBar->getPercentage();
    const Size size = m_pBar->getContentSize();
    const Vec2 point(m_pBar->getPositionX() + static_cast<float>(fraction) * size.width,
                     m_pBar->getPositionY() - size.height / 2.f);
    if (rise > 0.f) {
        // 20 percent points a second, the particle along.
        const float duration = rise / 20.f;
        m_pBar->runAction(ProgressTo::create(duration, percent));
        if (m_pParticle) {
            m_pParticle->resetSystem();
            // An earlier move ends in its own stopParticle call, which would put the particle out
            // in the middle of this one.
            m_pParticle->stopAllActions();
            m_pParticle->runAction(Sequence::create(MoveTo::create(duration, point),
                                                    TZFuncHelper::create([this] { stopParticle(); }), nullptr));
        }
        return;
    }
    // An equal or lower value is set at once. A ProgressTo still running would overwrite it on the
    // next frame.
    m_pBar->stopAllActions();
    m_pBar->setPercentage(percent);
    if (m_pParticle) m_pParticle->setPosition(point);
}

void GridLevelDisplay::stopParticle() {
    if (m_pParticle) m_pParticle->stopSystem();
}

// Clears the pointers only and removes no node. The marker and the button hang under the tooltip
// and go with it, so the three must be forgotten together.
void GridLevelDisplay::forgetTooltip() {
    m_pTooltip = nullptr;
    m_pMaximizedMarker = nullptr;
    m_pExpandButton = nullptr;
}

void GridLevelDisplay::showTooltip(Node* machine, int level, double bonus, const TooltipLook& look, Ref* target,
                                   SEL_MenuHandler toggle, const std::function<void(const Vec2&)>& ended) {
    if (m_pTooltip) {
        // Stopping the actions also drops the old tooltip's closing steps, so its ended callback
        // is not called.
        m_pTooltip->stopAllActions();
        m_pTooltip->removeFromParentAndCleanup(true);
        forgetTooltip();
    }
    Sprite* tooltip =
        Sprite::create(LevelUpTooltipArt::tooltipImage(look.big ? "levelup_tooltip_big" : "levelup_tooltip_small"));
    if (!tooltip || !machine) return;
    m_pTooltip = tooltip;
    m_bMarkerWithEachTooltip = look.markerWithEachTooltip;
    const Size size = tooltip->getContentSize();
    if (look.big) {
        if (LabelBMFont* bet = LevelUpTooltipArt::tooltipLabel(commas(look.unlockBet))) {
            bet->setAnchorPoint(Vec2(0.f, 0.5f));
            bet->setPosition(Vec2(0.65f * size.width, 0.295f * size.height));
            bet->setScale(LevelUpTooltipArt::unlockBetScale(bet->getString().size()));
            tooltip->addChild(bet, 1);
        }
    }
    Vec2 point;
    if (m_pTopBar && m_pLevelLabel) {
        point =
            m_pTopBar->convertToWorldSpace(Vec2(m_pLevelLabel->getPositionX(), 0.93f * m_pLevelLabel->getPositionY()));
    } else {
        const Size window = Director::getInstance()->getWinSize();
        point = Vec2(0.2f * window.width, 0.9f * window.height);
    }
    // With the anchor at the top middle, the tooltip grows downwards from the point and shrinks
    // back to it.
    tooltip->setAnchorPoint(Vec2(0.5f, 1.f));
    tooltip->setPosition(point);
    tooltip->setOpacity(0);
    tooltip->setScale(0.f);
    const std::string expand = LevelUpTooltipArt::tooltipImage("levelup_tooltip_expand_button");
    if (MenuItemImage* button = MenuItemImage::create(expand, expand, target, toggle)) {
        m_pExpandButton = button;
        button->setTag(GridMachineRewards::kLevelUpExpandButtonTag);
        button->setPosition(Vec2(0.95f * size.width, (look.big ? 0.78f : 0.73f) * size.height));
        if (Menu* menu = Menu::create(button, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setHandlerPriority(-259);
            tooltip->addChild(menu, 3);
        }
        if (!look.coins) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }
    if (LabelBMFont* label = LevelUpTooltipArt::tooltipLabel(commas(level))) {
        label->setPosition(Vec2(0.77f * size.width, (look.big ? 0.66f : 0.59f) * size.height));
        label->setScale(0.85f);
        tooltip->addChild(label, 1);
    }
    if (LabelBMFont* amount = LevelUpTooltipArt::tooltipLabel(commas(bonus))) {
        amount->setAnchorPoint(Vec2(0.f, 0.5f));
        amount->setPosition(Vec2(0.65f * size.width, (look.big ? 0.47f : 0.36f) * size.height));
        amount->setScale(look.fitBonus ? Tools::getLabelScaleByContainerMaxWidth(0.285f * size.width, amount, false)
                                       : 0.7f);
        tooltip->addChild(amount, 1);
    }
    if (look.markerWithEachTooltip) {
        // addMarker reads m_pTooltip, which is why that is set earlier. The marker stays hidden
        // until switchChoice shows it.
        addMarker();
        if (m_pMaximizedMarker) m_pMaximizedMarker->setVisible(false);
    }
    machine->addChild(tooltip, look.zOrder);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The flag is copied because look is a reference that may be gone when the steps run seconds
    // later.
    const bool disableBeforeShrink = look.disableBeforeShrink;
    const auto disable = [this, tooltip] {
        // The pointer is only compared here, so steps left from a replaced tooltip cannot switch
        // off the newer one's button.
        if (m_pTooltip == tooltip && m_pExpandButton) m_pExpandButton->setEnabled(false);
    };
    // The fade runs beside the sequence and is over halfway through the growth. The sequence takes
    // 0.4 + 4 + 0.2 = 4.6 seconds until the tooltip is removed.
    tooltip->runAction(FadeIn::create(0.2f));
    tooltip->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.4f, 1.f)), DelayTime::create(4.f), TZFuncHelper::create([=] {
            if (disableBeforeShrink) disable();
        }),
        EaseBackIn::create(ScaleTo::create(0.2f, 0.f)), TZFuncHelper::create([this, tooltip, point, disable, ended] {
            // A tooltip that a newer one replaced is gone already.
            if (m_pTooltip != tooltip) return;
            // The button goes off before forgetTooltip clears the pointer to it. The callback
            // comes last, so a tooltip it opens is not forgotten by these steps.
            disable();
            forgetTooltip();
            GridMachineRewards::removePopup(tooltip, true);
            if (ended) ended(point);
        }),
        nullptr));
}

// Needs a current tooltip, whose size places the marker. If the picture cannot be made, the
// pointer stays null and the callers go on without a marker.
void GridLevelDisplay::addMarker() {
    m_pMaximizedMarker = Sprite::create(LevelUpTooltipArt::tooltipImage("levelup_tooltip_maximized"));
    if (!m_pMaximizedMarker) return;
    const Size size = m_pTooltip->getContentSize();
    m_pMaximizedMarker->setAnchorPoint(Vec2(0.5f, 1.f));
    m_pMaximizedMarker->setPosition(Vec2(0.5f * size.width, size.height));
    m_pTooltip->addChild(m_pMaximizedMarker, 2);
}

// The choice is stored even when no tooltip is up. If it was not minimized, the call stores true
// and the marker goes; the next call stores false and the marker comes back.
void GridLevelDisplay::switchChoice() {
    const bool minimized = !AppSettings::getIsLevelupPopupAlwaysShownMinimized();
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(minimized);
    if (!m_pTooltip) return;
    if (m_bMarkerWithEachTooltip) {
        if (m_pMaximizedMarker) m_pMaximizedMarker->setVisible(!minimized);
        return;
    }
    if (minimized) {
        if (m_pMaximizedMarker) m_pMaximizedMarker->removeFromParentAndCleanup(true);
        // Cleared so that the next switch back makes a new marker.
        m_pMaximizedMarker = nullptr;
    } else if (!m_pMaximizedMarker) {
        addMarker();
    }
}

void GridLevelDisplay::showThemeUnlocked(Node* machine, const Vec2& point, int zOrder, Ref* target,
                                         SEL_CallFunc closed) {
    closeThemeUnlocked();
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    if (!layer || !machine) return;
    m_pThemeUnlocked = layer;
    layer->registerResponder(target, closed);
    layer->loadAsTooltipWithOpenMachineOption(false, point);
    machine->addChild(layer, zOrder);
}

void GridLevelDisplay::closeThemeUnlocked() {
    if (!m_pThemeUnlocked) return;
    // The local reference keeps the layer alive through its removal. The member is cleared first,
    // so a second close arriving meanwhile finds nothing to do.
    RefPtr<Node> layer = m_pThemeUnlocked;
    m_pThemeUnlocked = nullptr;
    GridMachineRewards::removePopup(layer.get(), true);
}
