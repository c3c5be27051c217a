/*
 * Builds and runs the screen that closes a re-spin run, and the machine's paytable layer.
 * showReSpinAwardWonExperience lays the parts out on one background and starts their actions
 * together, so the show is a timetable of delays counted from that call. The total counts up
 * through startWinCoinCountToValue and onCountUpTick, and onReSpinBonusCollectPressed fades the
 * screen out and hands over to processReSpinEnd. Parts are found again by tag, so the tags set
 * while building must match those read when collecting.
 */
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/ReSpinAwardScreen.h"
#include "machines/reels/ReSpinEffectsTable.h"
#include "machines/reels/ReSpinMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/RGBAProtocol.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Looked up among the menu's children, not the background's, so it need not differ from the AWARD_
// tags.
constexpr int kCollectButtonTag = 0;
constexpr float kDarkOpacity = 180.f;

void playStageSound(const std::string& name, const std::string& theme) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, theme);
}

// A part of the screen: its picture, or an empty node where the picture is missing, so the screen's
// timing (and its collect) does not depend on the art being there.
Node* part(const std::string& name, const std::string& theme) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameByStageWithStage(name, theme))) return sprite;
    SmartLogger::log("ReSpinMachine::showReSpinAwardWonExperience - no picture %s of %s", name.c_str(), theme.c_str());
    return Node::create();
}

// Nodes without RGBAProtocol are passed over, so callers need not know whether part() gave them a
// picture or an empty node.
void setOpacityOf(Node* node, GLubyte opacity) {
    if (auto* rgba = dynamic_cast<RGBAProtocol*>(node)) rgba->setOpacity(opacity);
}

// The rate of 2 makes the move start fast and slow down towards its end point.
ActionInterval* easeOutMove(float duration, const Vec2& to) {
    return EaseOut::create(MoveTo::create(duration, to), 2.f);
}

// Formats the label's first text, the ticks and the closing value, so the number keeps one style
// while it counts.
std::string noPoint(double value) {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    return resources ? resources->returnDoubleThousandCommaStringNoPoint(value) : std::to_string(value);
}

}  // namespace

// These are the names showReSpinAwardWonExperience builds its respin_win_scree parts from. A part
// added there needs its name here too, or its picture is not decoded ahead. The frame effect's
// pictures are not in this list.
std::vector<std::string> ReSpinMachine::awardScreenPictures(const std::string& theme) {
    std::vector<std::string> names;
    for (const char* name : {"respin_win_scree_bg", "respin_win_scree_center", "respin_win_scree_left",
                             "respin_win_scree_right", "respin_win_scree_text", "respin_win_scree_coin",
                             "respin_win_scree_collect_btn", "respin_win_scree_collect_text"}) {
        names.push_back(Tools::imageNameByStageWithStage(name, theme));
    }
    return names;
}

void ReSpinMachine::preloadAwardScreen() {
    // Lets go of an earlier preload first, so a repeated call does not pile one set on another.
    releaseAwardScreenPreloads();
    std::vector<std::string> pictures = awardScreenPictures(m_sThemeTag);
    // The total is drawn with win_font, so the font's page pictures join the list before it is
    // decoded.
    BMFontConfiguration::addPagePicturesOf(pictures,
                                           Tools::fontNameByStageWithStageWithNoCache("win_font", m_sThemeTag));
    m_awardPictures.decode(pictures);
}

void ReSpinMachine::releaseAwardScreenPreloads() {
    m_awardPictures.letGo();
}

// Counted from the call, the plaque lands at 1.2 s, the left plate at 1.7 s and the right one at
// 2.2 s. The total counts from 2.5 s to 5.5 s, the button appears at 5.5 s, its text at 6 s, and
// the button takes presses from 6.7 s. A changed delay in one part has to be weighed against the
// others.
void ReSpinMachine::showReSpinAwardWonExperience() {
    // A screen already up is left alone, and its collect flag is not reset.
    if (getAwardScreen()) return;
    const std::string& theme = m_sThemeTag;
    const bool lightning = usesLightning();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    playStageSound("respin_award_bg_tune.mp3", theme);
    // Cleared for the new screen; without this the press that ended an earlier run would block
    // this one's collect.
    m_bCollectPressed = false;
    darkenScreen(true, 2.f);

    const Size stage = getContentSize();
    const float W = stage.width;
    const float H = stage.height;
    ReSpinAwardScreen* background = ReSpinAwardScreen::create(
        Tools::imageNameByStageWithStage("respin_win_scree_bg", theme), Size(0.8f * W, 0.8f * H));
    if (!background) {
        // The collect press is what normally ends the run. With no screen there is nothing to
        // press, so the run ends here at once.
        SmartLogger::log("ReSpinMachine::showReSpinAwardWonExperience - no screen, the run ends");
        processReSpinEnd();
        return;
    }
    background->setPosition(Vec2(0.5f * W, 0.5f * H));
    background->setOpacity(0);
    // The dark layer was given the same z order by darkenScreen above, so the screen has to be
    // added after it to be drawn on top.
    addChild(background, kAwardScreenZOrder, kAwardScreenTag);
    background->runAction(FadeIn::create(2.f));
    const Size bg = background->getContentSize();
    const Vec2 centre(0.5f * bg.width, 0.5f * bg.height);

    Node* plaque = part("respin_win_scree_center", theme);
    plaque->setPosition(centre);
    plaque->setScale(2.f);
    setOpacityOf(plaque, 0);
    background->addChild(plaque, 0, AWARD_CENTER);
    // The remaining parts are placed relative to the plaque. Content size ignores scale, so the
    // starting scale of 2 does not distort these measures. An empty node has size 0, and the parts
    // then gather around the centre.
    const Vec2 P = plaque->getPosition();
    const float Pw = plaque->getContentSize().width;
    const float Ph = plaque->getContentSize().height;

    // Runs from the plaque's sequence at 1.2 s, long after this method has returned, so the locals
    // are captured by value.
    auto impact = [this, background, centre, lightning, W, H] {
        playStageSound("metal_hit_1.mp3", m_sThemeTag);
        Node* second = part("respin_win_scree_bg", m_sThemeTag);
        second->setPosition(centre);
        setOpacityOf(second, 0);
        background->addChild(second, 1, AWARD_SECOND_BG);
        // The frame machines keep it invisible.
        if (lightning) second->runAction(FadeIn::create(1.f));
        // Both sources lie outside the stage, in its own coordinates. With W 1000 and H 600 they
        // are at (-100, 180) and (1100, 180). The member beside each position keeps the emitter,
        // so that the total's sequence can stop it later.
        const std::pair<Vec2, RefPtr<ParticleSystemQuad>*> rains[] = {{Vec2(-0.1f * W, 0.3f * H), &m_pCoinRainLeft},
                                                                      {Vec2(1.1f * W, 0.3f * H), &m_pCoinRainRight}};
        const char* names[] = {"coin_rain_left", "coin_rain_right"};
        for (int i = 0; i < 2; ++i) {
            // The member is set even when there is no emitter, so it cannot go on pointing at an
            // earlier screen's rain.
            ParticleSystemQuad* rain = Tools::emitterByStageWithStage(names[i], m_sThemeTag);
            *rains[i].second = rain;
            if (!rain) continue;
            // The position is given in the machine's space but the rain becomes a child of the
            // background, so it is converted by way of world space. The z order of -1 keeps the
            // coins behind the plates.
            rain->setPosition(background->convertToNodeSpace(convertToWorldSpace(rains[i].first)));
            background->addChild(rain, -1);
        }
    };
    // Scale and fade run side by side. The plaque shrinks from 2 to 1 as it fades in, calls impact
    // on landing, bounces to 1.05 and back, and gets its spark at 4.35 s.
    plaque->runAction(Spawn::create(
        Sequence::create(
            DelayTime::create(1.f), ScaleTo::create(0.2f, 1.f), CallFunc::create(impact), ScaleTo::create(0.1f, 1.05f),
            ScaleTo::create(0.05f, 1.f), DelayTime::create(3.f),
            CallFunc::create([this, plaque, Pw, Ph] { createSparkAnimationOn(plaque, Vec2(0.6f * Pw, 0.3f * Ph)); })),
        Sequence::create(DelayTime::create(1.f), FadeIn::create(0.2f), DelayTime::create(1.f))));

    Node* left = part("respin_win_scree_left", theme);
    // Lines up the plate's bottom edge with the plaque's. With P.y 300, Ph 200 and a plate 80
    // high, the centre is at 300 - 100 + 40 = 240, so both edges are at 200.
    const float leftY = P.y - 0.5f * Ph + 0.5f * left->getContentSize().height;
    // The stage ends 0.5 W from its middle, so a start 0.6 W away is beyond the edge.
    left->setPosition(Vec2(0.5f * bg.width - 0.6f * W, leftY));
    background->addChild(left, 0, AWARD_LEFT);
    // The plate overshoots inward, springs back and then settles. With Pw 400 it stops 80, then
    // 120, then 102 to the left of the plaque's centre. The sound marks the first stop.
    left->runAction(Sequence::create(DelayTime::create(1.5f), easeOutMove(0.2f, Vec2(P.x - 0.2f * Pw, leftY)),
                                     CallFunc::create([this] { playStageSound("metal_hit_2.mp3", m_sThemeTag); }),
                                     easeOutMove(0.1f, Vec2(P.x - 0.3f * Pw, leftY)),
                                     easeOutMove(0.1f, Vec2(P.x - 0.255f * Pw, leftY))));

    Node* right = part("respin_win_scree_right", theme);
    // The mirror of the left plate: here the top edges line up, so the two plates sit at opposite
    // corners of the plaque.
    const float rightY = P.y + 0.5f * Ph - 0.5f * right->getContentSize().height;
    right->setPosition(Vec2(0.5f * bg.width + 0.6f * W, rightY));
    background->addChild(right, 0, AWARD_RIGHT);
    // Starts half a second after the left plate, so the two hits are heard apart. Its spark
    // follows at 3.9 s.
    right->runAction(Sequence::create(DelayTime::create(2.f), easeOutMove(0.2f, Vec2(P.x + 0.315f * Pw, rightY)),
                                      CallFunc::create([this] { playStageSound("metal_hit_3.mp3", m_sThemeTag); }),
                                      easeOutMove(0.1f, Vec2(P.x + 0.36f * Pw, rightY)),
                                      easeOutMove(0.1f, Vec2(P.x + 0.3375f * Pw, rightY)), DelayTime::create(1.5f),
                                      CallFunc::create([this, right] {
                                          const Size size = right->getContentSize();
                                          createSparkAnimationOn(right, Vec2(0.5f * size.width, 0.5f * size.height));
                                      })));

    Node* frame = part(lightning ? "lightning_frame_0" : "tall_frame_0", theme);
    frame->setPosition(Vec2(P.x - 3.f, P.y + 2.f));
    // After the quarter turn the picture's height runs along the plaque's width, so the larger y
    // scale set below is what makes the frame longer sideways.
    frame->setRotation(90.f);
    setOpacityOf(frame, 0);
    if (lightning) {
        frame->setScale(0.95f, 1.2f);
        if (Animate* frames = getHugeSymbolLightningAnimation()) frame->runAction(RepeatForever::create(frames));
    } else {
        frame->setScale(0.97f, 1.35f);
        if (Animate* frames = getHugeSymbolFrameAnimation()) frame->runAction(RepeatForever::create(frames));
    }
    background->addChild(frame, 0, AWARD_FRAME);
    // Runs beside the endless frame animation as a separate action, because a sequence could never
    // get past a RepeatForever.
    frame->runAction(Sequence::create(DelayTime::create(2.f), FadeIn::create(3.f)));

    Node* caption = part("respin_win_scree_text", theme);
    caption->setPosition(Vec2(P.x, P.y - 0.45f * Ph));
    setOpacityOf(caption, 0);
    background->addChild(caption, 2, AWARD_CAPTION);
    caption->runAction(Sequence::create(DelayTime::create(2.f), FadeIn::create(0.5f)));

    // Created with the final amount, not zero, so the scale taken below is measured on the text
    // the count ends with.
    LabelBMFont* total =
        LabelBMFont::create(noPoint(m_dReSpinTotal), Tools::fontNameByStageWithStageWithNoCache("win_font", theme));
    if (!total) {
        // The package's font rather than a screen without its total.
        SmartLogger::log("ReSpinMachine::showReSpinAwardWonExperience - no win_font of %s", theme.c_str());
        total = LabelBMFont::create(noPoint(m_dReSpinTotal), Tools::fontNameForName("LobbyFontBig"));
    }
    if (total) {
        // An anchor of 0.4 shifts the number to the right of the plaque's centre, away from the
        // coin on the left. A label 200 wide reaches 80 to the left and 120 to the right.
        total->setAnchorPoint(Vec2(0.4f, 0.5f));
        total->setColor(Color3B(255, 255, 0));
        total->setPosition(P);
        total->setOpacity(0);
        total->setScale(Tools::getLabelScaleByContainerMaxWidth(0.55f * bg.width, total, false));
        background->addChild(total, 2, AWARD_TOTAL);
        // A copy, so the count ends on the amount the label was sized for, even if the member
        // changes in the meantime.
        const double amount = m_dReSpinTotal;
        // The second delay equals the count's 3 seconds, so the coin rain stops as the number
        // comes to rest. Change both together.
        total->runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this, total, amount] {
                                              total->setOpacity(255);
                                              startWinCoinCountToValue(amount, total, 3.f);
                                          }),
                                          DelayTime::create(3.f), CallFunc::create([this] {
                                              if (m_pCoinRainLeft) m_pCoinRainLeft->stopSystem();
                                              if (m_pCoinRainRight) m_pCoinRainRight->stopSystem();
                                          })));
    } else {
        SmartLogger::log("ReSpinMachine::showReSpinAwardWonExperience - no label for the total");
    }

    Node* coin = part("respin_win_scree_coin", theme);
    coin->setPosition(Vec2(P.x - 0.285f * Pw, P.y));
    // Starts at nothing and pops up through 1.1 and 0.9 to full size as the count begins. The
    // spark follows at 2.85 s.
    coin->setScale(0.f);
    background->addChild(coin, 0, AWARD_COIN);
    coin->runAction(Sequence::create(DelayTime::create(2.5f), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 0.9f),
                                     ScaleTo::create(0.05f, 1.f), CallFunc::create([this, coin] {
                                         const Size size = coin->getContentSize();
                                         createSparkAnimationOn(coin, Vec2(0.25f * size.width, 0.75f * size.height));
                                     })));

    const std::string buttonPicture = Tools::imageNameByStageWithStage("respin_win_scree_collect_btn", theme);
    MenuItem* button = PictureButton::create(buttonPicture, buttonPicture, this,
                                             menu_selector(ReSpinMachine::onReSpinBonusCollectPressed),
                                             PictureButton::fingerSize(), "ReSpinMachine");
    const Vec2 buttonPosition(P.x, P.y - 0.75f * Ph);
    if (button) {
        button->setPosition(buttonPosition);
        button->setScale(4.f);
        setOpacityOf(button, 0);
        // Stays disabled until one second after the button has faded in, so a tap meant for the
        // running count does not collect.
        button->setEnabled(false);
        button->setTag(kCollectButtonTag);
        Menu* menu = Menu::create(button, nullptr);
        if (menu) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            background->addChild(menu, 2, AWARD_MENU);
        }
        // The 5.5 s wait matches the end of the count, 2.5 s plus 3 s, so collecting is offered
        // once the total stands still.
        button->runAction(Spawn::create(
            Sequence::create(DelayTime::create(5.5f), ScaleTo::create(0.2f, 1.f), CallFunc::create([this] {
                                 playStageSound("btn_collect_respin_amount_appear.mp3", m_sThemeTag);
                             }),
                             ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.05f, 1.f)),
            Sequence::create(DelayTime::create(5.5f), FadeIn::create(0.2f), DelayTime::create(1.f),
                             CallFunc::create([button] { button->setEnabled(true); }))));
    }

    // A sibling of the button, not its child, so it can arrive half a second later. The collect
    // handler therefore has to fade it separately.
    Node* collectText = part("respin_win_scree_collect_text", theme);
    collectText->setPosition(buttonPosition);
    collectText->setScale(4.f);
    setOpacityOf(collectText, 0);
    background->addChild(collectText, 2, AWARD_COLLECT_TEXT);
    collectText->runAction(Spawn::create(
        Sequence::create(
            DelayTime::create(6.f), ScaleTo::create(0.2f, 1.f),
            CallFunc::create([this] { playStageSound("coin_bling_once.mp3", m_sThemeTag); }),
            ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.05f, 1.f), CallFunc::create([button, collectText] {
                // The pulse is started as a new action, since an endless one cannot be a step of a
                // sequence. Text and button start theirs in the same call and so stay in step.
                collectText->runAction(
                    RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 1.2f), ScaleTo::create(1.f, 1.f))));
                if (button) {
                    button->runAction(
                        RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 1.2f), ScaleTo::create(1.f, 1.f))));
                }
            })),
        Sequence::create(DelayTime::create(6.f), FadeIn::create(0.2f))));
}

// Resets the count and lets the label's own actions drive it in kCountUpTicks equal steps over the
// duration. If kCountUpTicks were 30, a count of 3 s would tick every 0.1 s. With no label the
// fields are set but nothing ticks.
void ReSpinMachine::startWinCoinCountToValue(double value, LabelBMFont* label, float duration) {
    m_dCountUpValue = 0.0;
    m_nCountUpTicks = 0;
    m_dCountUpTarget = value;
    m_pCountUpLabel = label;
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", 0.0);
    label->setString(text);
    const float step = duration / static_cast<float>(kCountUpTicks);
    label->runAction(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(step), CallFunc::create([this] { onCountUpTick(); })),
                       kCountUpTicks),
        CallFunc::create([label, value] {
            // The end shows the value itself, never the sum of the steps.
            label->setString(noPoint(value));
        })));
}

// Adds an equal share of the target on each tick. With 30 ticks, a total of 900 would grow by 30
// at a time. The sound comes on every tenth tick, which keeps it from blurring into one noise.
void ReSpinMachine::onCountUpTick() {
    ++m_nCountUpTicks;
    if (m_nCountUpTicks % 10 == 0) playStageSound("coin_addition_once.mp3", m_sThemeTag);
    m_dCountUpValue += m_dCountUpTarget / static_cast<double>(kCountUpTicks);
    if (m_pCountUpLabel) m_pCountUpLabel->setString(noPoint(m_dCountUpValue));
}

void ReSpinMachine::onReSpinBonusCollectPressed(Ref*) {
    // A second press never ends the run twice.
    if (m_bCollectPressed) return;
    // Checked before the flag is set, so a call without a screen does not use up the one collect.
    Node* background = getAwardScreen();
    if (!background) return;
    m_bCollectPressed = true;
    playStageSound("btn_collect_respin_amount_pressed.mp3", m_sThemeTag);
    darkenScreen(false, 1.f);

    // Stops only the background's own actions, so its fade-in cannot work against the fade-out.
    // The children's actions go on.
    background->stopAllActions();
    Node* menu = background->getChildByTag(AWARD_MENU);
    auto* button = dynamic_cast<MenuItem*>(menu ? menu->getChildByTag(kCollectButtonTag) : nullptr);
    if (button) button->setEnabled(false);

    // The run ends while the screen is still in place, and the removal comes last because it also
    // clears the node's actions, this sequence among them.
    background->runAction(Sequence::create(FadeOut::create(1.5f), CallFunc::create([this] { processReSpinEnd(); }),
                                           RemoveSelf::create(true)));
    // The parts fade on their own and are gone after 1 s, before the background's 1.5 s are over.
    // The coin rains are not listed; they go when the background is removed.
    for (int tag : {AWARD_CENTER, AWARD_LEFT, AWARD_RIGHT, AWARD_TOTAL, AWARD_COIN, AWARD_COLLECT_TEXT, AWARD_SECOND_BG,
                    AWARD_CAPTION, AWARD_FRAME}) {
        if (Node* child = background->getChildByTag(tag)) {
            child->runAction(Sequence::create(FadeOut::create(1.f), RemoveSelf::create(true)));
        }
    }
    // The button sits inside the menu, out of reach of the loop above. Its pulse is stopped before
    // it fades.
    if (button) {
        button->stopAllActions();
        button->runAction(Sequence::create(FadeOut::create(1.f), RemoveSelf::create(true)));
    }
}

// Puts the dark layer up or takes it away. m_pDarkeningLayer holds the layer in use, and asking to
// lighten when there is none does nothing.
void ReSpinMachine::darkenScreen(bool darken, float duration) {
    if (darken) {
        // An earlier layer is removed first, so two do not add up to a darker screen.
        if (m_pDarkeningLayer) m_pDarkeningLayer->removeFromParentAndCleanup(true);
        m_pDarkeningLayer.reset();
        Node* layer = Tools::initOpaqueBGEffect(this, duration, kDarkOpacity, true);
        if (!layer) return;
        // Reordering works only on a direct child, so the layer's parent is checked first.
        if (layer->getParent() == this) reorderChild(layer, kAwardScreenZOrder);
        m_pDarkeningLayer = layer;
        return;
    }
    if (!m_pDarkeningLayer) return;
    if (duration > 0.f) {
        m_pDarkeningLayer->runAction(Sequence::create(FadeTo::create(duration, 0), RemoveSelf::create(true)));
    } else {
        m_pDarkeningLayer->removeFromParentAndCleanup(true);
    }
    // The member is cleared while the layer may still be fading. Its parent keeps it until
    // RemoveSelf, and a new darkenScreen(true) can start without cutting that fade short.
    m_pDarkeningLayer.reset();
}

// Has the pictures decoded first and builds the layer in the callback.
void ReSpinMachine::dispSymbolLayer() {
    if (m_pPaytableLayer) return;
    openScreenWhenDecoded(this, paytablePictures(), [this] { showPaytable(); });
}

std::vector<std::string> ReSpinMachine::paytablePictures() const {
    return {Tools::imageNameByStageWithStage("paytable", m_sThemeTag), Tools::imageNameByStage("close_button_static"),
            Tools::imageNameByStage("close_button_pressed")};
}

void ReSpinMachine::showPaytable() {
    // Tested again because the layer may have been opened between the request and this callback,
    // for instance by a second press.
    if (m_pPaytableLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("ReSpinMachine::dispSymbolLayer - the paytable cannot be built");
        return;
    }
    m_pPaytableLayer = layer;
    layer->setAnchorPoint(Vec2(0.f, 0.f));
    layer->setPosition(Vec2(0.f, 0.f));
    addChild(layer, kPaytableZOrder);
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    const Size window = Director::getInstance()->getWinSize();
    // The middle of the window stands in when the picture is missing, so the close button still
    // gets its place. With a window 1000 wide it lands at 500 + 450 = 950.
    float pictureX = 0.5f * window.width;
    if (Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage("paytable", m_sThemeTag))) {
        picture->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
        layer->addChild(picture);
        pictureX = picture->getPositionX();
    } else {
        SmartLogger::log("ReSpinMachine::dispSymbolLayer - no paytable picture for %s", m_sThemeTag.c_str());
    }
    MenuItem* close = PictureButton::create(
        Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
        menu_selector(ReSpinMachine::onPaytableClosed), PictureButton::fingerSize(), "ReSpinMachine");
    if (close) {
        close->setPosition(Vec2(pictureX + 0.45f * window.width, 0.94f * window.height));
        if (Menu* menu = Menu::create(close, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            layer->addChild(menu);
        }
    }
    // Posted once the layer is in place. A missing picture does not hold it back, but a layer that
    // could not be created does.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
}

void ReSpinMachine::onPaytableClosed(Ref*) {
    if (!m_pPaytableLayer) return;
    m_pPaytableLayer->removeFromParentAndCleanup(true);
    // Clearing the member is what lets dispSymbolLayer open the paytable again.
    m_pPaytableLayer.reset();
}
