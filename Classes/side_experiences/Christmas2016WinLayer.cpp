/*
 * Shows a prize on a modal win popup and reports Collect to a target. createWithPrize leads
 * through initWithPrize to initLoad, which builds the win screen hidden; on the sledge theme a
 * sledge first flies across the screen, on any other theme showWinScreen runs at once.
 * showWinScreen starts the entrances, and the prize box's entrance starts the count-up. onCollect
 * calls the target's selector and takes the layer off its parent; the layer credits no coins
 * itself. One flag each keeps showing and collecting from happening twice.
 */
#include "side_experiences/Christmas2016WinLayer.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "Christmas2016WinLayer";
constexpr const char* kSledgeTheme = "christmas2016";
constexpr const char* kLatinoTheme = "latino";
constexpr float kSkeletonScale = 0.35f;

Sprite* picture(const char* name, const Size& standIn) {
    return StandInPicture::create(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), standIn, kOwner);
}

}  // namespace

// Answers an autoreleased layer, or null when making or initialising it fails; a caller who wants
// to keep it has to add it to a parent or retain it.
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
    QX_SAFE_RELEASE(m_pTarget);
}

bool Christmas2016WinLayer::initWithPrize(double prize, Ref* target, SEL_CallFunc selector) {
    if (!ModalLayer::init()) return false;
    m_dPrize = prize;
    m_pTarget = target;
    // The target is held until the layer dies, so it is still there when Collect calls it, however
    // late that is; the destructor gives the reference back.
    if (m_pTarget) m_pTarget->retain();
    m_pSelector = selector;
    m_winSize = Director::getInstance()->getWinSize();
    setContentSize(m_winSize);
    initLoad();
    return true;
}

ParticleSystemQuad* Christmas2016WinLayer::emitter(const char* name) {
    ParticleSystemQuad* particles = Tools::emitterByStageWithStage(name, g_sCurrentTheme);
    if (!particles) {
        SmartLogger::log("Christmas2016WinLayer - no emitter %s on %s", name, g_sCurrentTheme.c_str());
        return nullptr;
    }
    // The gift emitters stay in m_pGiftEmitters after they are stopped. If they removed themselves
    // when finished, those pointers would be stale by the time showWinScreen removes them.
    particles->setAutoRemoveOnFinish(false);
    // Particles already out keep their place when the emitter moves, so the gifts trail behind the
    // flying sledge instead of being carried along.
    particles->setPositionType(ParticleSystem::PositionType::FREE);
    return particles;
}

void Christmas2016WinLayer::initLoad() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_pOpaqueLayer = Tools::initOpaqueBGEffect(this, 0.3f, 200.f, true);
    if (m_pOpaqueLayer) {
        m_pOpaqueLayer->setScale(1.1f);
        m_pOpaqueLayer->setPositionX(0.f);
    }

    const bool sledge = g_sCurrentTheme == kSledgeTheme;
    if (sledge) {
        if (ParticleSystemQuad* snow = emitter("snow_particles")) {
            snow->setPosition(Vec2(w / 2.f, h / 2.f));
            addChild(snow, 0);
        }
        m_pSledge = createSpinNode();
        if (m_pSledge) {
            // Even the front reindeer, 550 points ahead of the node, starts at x = -370, left of
            // the screen.
            m_pSledge->setPosition(Vec2(-920.f, 0.4f * h));
            addChild(m_pSledge, 7);
            const char* gifts[2] = {"christmas_gift_1", "christmas_gift_2"};
            for (int i = 0; i < 2; ++i) {
                m_pGiftEmitters[i] = emitter(gifts[i]);
                if (!m_pGiftEmitters[i]) continue;
                m_pGiftEmitters[i]->setPosition(Vec2(-100.f, 0.f));
                m_pSledge->addChild(m_pGiftEmitters[i], -2);
            }
            BezierConfig flight;
            flight.controlPoint_1 = Vec2(0.f, 0.4f * w);
            flight.controlPoint_2 = Vec2(w - 300.f, 0.4f * w);
            flight.endPosition = Vec2(w + 300.f, 0.4f * h);
            m_pSledge->runAction(Sequence::create(BezierTo::create(kSledgeSeconds, flight),
                                                  TZFuncHelper::create([this] {
                                                      for (ParticleSystemQuad* gift : m_pGiftEmitters) {
                                                          if (gift) gift->stopSystem();
                                                      }
                                                  }),
                                                  nullptr));
        }
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->playStageEffect("barwin_blizzard.mp3", g_sCurrentTheme);
        sound->playStageEffect("barwin_santa_ride.mp3", g_sCurrentTheme);
    }
    buildWinScreen();
    if (sledge) {
        // The wait runs on the layer, not on the sledge, so the win screen comes after
        // kSledgeSeconds even if no sledge could be made.
        runAction(Sequence::create(DelayTime::create(kSledgeSeconds), TZFuncHelper::create([this] { showWinScreen(); }),
                                   nullptr));
    } else {
        showWinScreen();
    }
}

// Builds the sledge and its reindeer on one node, so that a single action moves them together. The
// x offsets are relative to the node: the sledge at 0, the reindeer 200 apart from -50 to 550. A
// skeleton that cannot be loaded is logged and left out, and the rest still fly.
Node* Christmas2016WinLayer::createSpinNode() {
    Node* node = Node::create();
    if (!node) return nullptr;
    struct Rider {
        const char* skeleton;
        float x;
    };
    const Rider riders[] = {{"santa_sledge_spine", 0.f},
                            {"riendeer_spine", -50.f},
                            {"riendeer_spine", 150.f},
                            {"riendeer_spine", 350.f},
                            {"riendeer_spine", 550.f}};
    for (const Rider& rider : riders) {
        SkeletonAnimation* skeleton = Tools::createSkeletonWithName(rider.skeleton, g_sCurrentTheme, kSkeletonScale);
        if (!skeleton) {
            SmartLogger::log("Christmas2016WinLayer::createSpinNode - no skeleton %s", rider.skeleton);
            continue;
        }
        skeleton->setTimeScale(1.25f);
        skeleton->setAnimation(0, "idle", true);
        skeleton->setPosition(Vec2(rider.x, 0.f));
        node->addChild(skeleton, -1);
    }
    return node;
}

// Every node of the win screen is made at once, hidden: the side experience and the host find them from
// the start, and the win screen only shows them and runs their entrances.
void Christmas2016WinLayer::buildWinScreen() {
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    m_pBackgroundSprite = picture("winscreen_bg", Size(900.f, 600.f));
    if (m_pBackgroundSprite) {
        m_pBackgroundSprite->setPosition(Vec2(w / 2.f, h / 2.f));
        m_pBackgroundSprite->setScale(0.f);
        m_pBackgroundSprite->setVisible(false);
        addChild(m_pBackgroundSprite, 1);
    }
    m_pHohohoSprite = picture("winscreen_hohoho", Size(520.f, 140.f));
    if (m_pHohohoSprite) {
        m_pHohohoSprite->setPosition(Vec2(w / 2.f, h / 2.f + 0.2f * m_pHohohoSprite->getContentSize().height));
        m_pHohohoSprite->setScale(0.f);
        m_pHohohoSprite->setVisible(false);
        addChild(m_pHohohoSprite, 4);
    }
    m_pGiftsSprite = picture("winscreen_gifts", Size(800.f, 200.f));
    if (m_pGiftsSprite) {
        // Centred half its height below the bottom edge, a picture 200 high at y = -100, so it is
        // just out of sight; showWinScreen lifts it to y = 100, where it stands on the edge.
        m_pGiftsSprite->setPosition(Vec2(w / 2.f, -0.5f * m_pGiftsSprite->getContentSize().height));
        m_pGiftsSprite->setVisible(false);
        addChild(m_pGiftsSprite, 3);
    }
    m_pPrizeBoxSprite = picture("winscreen_prize_box", Size(520.f, 130.f));
    if (m_pPrizeBoxSprite) {
        const Size box = m_pPrizeBoxSprite->getContentSize();
        m_pPrizeBoxSprite->setPosition(Vec2(w / 2.f, h / 2.f - 0.75f * box.height));
        m_pPrizeBoxSprite->setScale(0.f);
        m_pPrizeBoxSprite->setVisible(false);
        addChild(m_pPrizeBoxSprite, 5);
        m_pPrizeLabel = BarStageWinLayer::createPrizeLabel("", Tools::fontNameForName("LobbyFontBig"), kOwner);
        if (m_pPrizeLabel) {
            m_pPrizeLabel->setPosition(Vec2(0.55f * box.width, 0.45f * box.height));
            m_pPrizeBoxSprite->addChild(m_pPrizeLabel, 1);
        }
    }
    m_pSantaSprite = picture("winscreen_santa", Size(260.f, 260.f));
    if (m_pSantaSprite) {
        m_pSantaSprite->setVisible(false);
        addChild(m_pSantaSprite, 4);
    }
    m_pCollectItem =
        PictureButton::create(Tools::imageNameByStageWithStage("winscreen_collect_btn", g_sCurrentTheme),
                              Tools::imageNameByStageWithStage("winscreen_collect_btn_pressed", g_sCurrentTheme), this,
                              menu_selector(Christmas2016WinLayer::onCollect), Size(260.f, 90.f), kOwner);
    if (m_pCollectItem) {
        m_pCollectItem->setTag(kCollectButtonTag);
        m_pCollectItem->setPosition(Vec2(w / 2.f, h / 2.f - 0.85f * m_pCollectItem->getContentSize().width));
        // Hidden and at scale 0 until showWinScreen, so there is nothing to press while the sledge
        // flies.
        m_pCollectItem->setScale(0.f);
        m_pCollectItem->setVisible(false);
        if (Menu* menu = Menu::create(m_pCollectItem, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 7);
        }
    }
}

void Christmas2016WinLayer::showWinScreen() {
    // A second showing would run the entrances and the count-up again on top of the first.
    if (m_bWinScreenShown) return;
    m_bWinScreenShown = true;
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    const bool latino = g_sCurrentTheme == kLatinoTheme;
    const bool sledge = g_sCurrentTheme == kSledgeTheme;

    if (m_pBackgroundSprite) {
        m_pBackgroundSprite->setVisible(true);
        m_pBackgroundSprite->runAction(ScaleTo::create(0.6f, 1.f));
        if (ParticleSystemQuad* stars = emitter("stars_particles")) {
            stars->setPosition(m_pBackgroundSprite->getPosition());
            addChild(stars, 2);
        }
    }
    if (m_pHohohoSprite) {
        m_pHohohoSprite->setVisible(true);
        const float th = m_pHohohoSprite->getContentSize().height;
        if (latino) {
            m_pHohohoSprite->runAction(MoveTo::create(0.5f, Vec2(w / 2.f, h / 2.f + 0.1f * th)));
            m_pHohohoSprite->runAction(
                Sequence::create(ScaleTo::create(0.5f, 0.95f), ScaleTo::create(0.05f, 0.9f), nullptr));
        } else if (sledge) {
            m_pHohohoSprite->runAction(
                Sequence::create(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.05f, 1.f), nullptr));
        }
    }
    if (m_pGiftsSprite) {
        m_pGiftsSprite->setVisible(true);
        m_pGiftsSprite->runAction(MoveTo::create(1.f, Vec2(w / 2.f, 0.5f * m_pGiftsSprite->getContentSize().height)));
    }
    if (m_pPrizeBoxSprite) {
        m_pPrizeBoxSprite->setVisible(true);
        // The count starts only when the box has settled after 0.67 s, so it runs in full view.
        // m_pPrizeLabel may be null here; startWinCoinCountToValue tests it.
        m_pPrizeBoxSprite->runAction(Sequence::create(
            ScaleTo::create(0.6f, 1.05f), ScaleTo::create(0.07f, 1.f),
            TZFuncHelper::create([this] { startWinCoinCountToValue(m_dPrize, m_pPrizeLabel, kCountUpSeconds); }),
            nullptr));
    }
    if (m_pSantaSprite) {
        // On the sledge theme the santa picture stays hidden and only lends its size for placing
        // the sledge, which appears instead.
        const Size santa = m_pSantaSprite->getContentSize();
        if (latino) {
            m_pSantaSprite->setVisible(true);
            if (m_pHohohoSprite) m_pSantaSprite->setPosition(m_pHohohoSprite->getPosition());
            m_pSantaSprite->setScale(4.f);
            m_pSantaSprite->runAction(
                Sequence::create(ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.05f, 0.95f), nullptr));
            // Runs beside the scaling, not inside its sequence, because an action that repeats
            // forever does not let a sequence go on. Half a turn in 5 s makes a full turn every 10
            // s.
            m_pSantaSprite->runAction(RepeatForever::create(RotateBy::create(5.f, 180.f)));
        } else if (sledge && m_pSledge) {
            // The sledge of the flight is used again: made smaller, put back beyond the left edge
            // and slid in to just left of the middle, by 39 points for a santa 260 wide.
            m_pSledge->stopAllActions();
            m_pSledge->setScale(kSkeletonScale);
            m_pSledge->setPosition(Vec2(-santa.width, h / 2.f - 0.75f * santa.height));
            m_pSledge->runAction(Sequence::create(
                DelayTime::create(0.85f), TZFuncHelper::create([this] {
                    // The loop takes references to the array's slots so that it can clear them:
                    // once removed, an emitter may be freed. The 0.85 s before it gives gifts
                    // already out some time to fade.
                    for (ParticleSystemQuad*& gift : m_pGiftEmitters) {
                        if (gift) gift->removeFromParentAndCleanup(true);
                        gift = nullptr;
                    }
                }),
                EaseOut::create(
                    MoveTo::create(1.f, Vec2(w / 2.f - 0.15f * santa.width, h / 2.f - 0.75f * santa.height)), 2.f),
                nullptr));
        }
    }
    if (m_pCollectItem) {
        m_pCollectItem->setVisible(true);
        m_pCollectItem->runAction(Sequence::create(DelayTime::create(kCollectButtonDelay), ScaleTo::create(0.4f, 1.1f),
                                                   ScaleTo::create(0.05f, 1.f), nullptr));
    }
}

// Counts up to value in kCountUpSteps equal steps spread over duration. With 50 steps, say, a
// prize of 5,000 rises by 100 each time. countStep writes to m_pPrizeLabel, while the first and
// last text go to the label passed in, so the two have to be the same label.
void Christmas2016WinLayer::startWinCoinCountToValue(double value, LabelBMFont* label, float duration) {
    m_fCountedValue = 0.f;
    if (!label) return;
    label->setString("0.0");
    m_fCountStep = static_cast<float>(value / kCountUpSteps);
    auto step = TZFuncHelper::create([this] { countStep(); });
    label->runAction(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(duration / kCountUpSteps), step, nullptr), kCountUpSteps),
        TZFuncHelper::create([this, value, label] {
            // Writes the exact prize last: the step is a float, good for about seven digits, so
            // the sum of the steps may miss a large prize slightly.
            label->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value));
        }),
        nullptr));
}

void Christmas2016WinLayer::countStep() {
    m_fCountedValue += m_fCountStep;
    if (!m_pPrizeLabel) return;
    m_pPrizeLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_fCountedValue));
    // The text is fitted again at each step, because it widens as the number grows; a box 520 wide
    // leaves it 286 points.
    const float maxWidth = m_pPrizeBoxSprite ? 0.55f * m_pPrizeBoxSprite->getContentSize().width : 0.f;
    m_pPrizeLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(maxWidth, m_pPrizeLabel, false));
}

void Christmas2016WinLayer::onCollect(Ref*) {
    if (m_bCollected) return;
    // Raised before the target is called, so a second press, or a call coming back from inside the
    // target's method, does not report the prize twice.
    m_bCollected = true;
    if (m_pCollectItem) m_pCollectItem->setEnabled(false);
    SmartLogger::log("Christmas2016WinLayer::onCollect - %.0f collected", m_dPrize);
    // The popup may be the last holder of itself through its parent: keep it until the call is over.
    retain();
    // The target is called while the layer is still on its parent, so its method can still find
    // the layer there.
    if (m_pTarget && m_pSelector) (m_pTarget->*m_pSelector)();
    removeFromParentAndCleanup(true);
    release();
}
