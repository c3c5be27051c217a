// The visible side of the trail: the banner with its scrolling world, the podiums that carry the tiles near
// the pin, the pin with the player's picture, the walk, the perk display and the chest screen that pays.

#include <algorithm>
#include <cstdio>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/Number.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "nodes/ClippingNode.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/TrailSideExperience.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

// At a build the six podiums carry the pin's tile and the five after it. Once the world has
// scrolled a tile they are one behind the pin, the pin's own and four ahead, which is where the n
// + 4 in runWalkAnimation comes from.
constexpr int kPodiumCount = 6;
constexpr int kChestFrames = 30;
// Tag of the layer that covers the stage between the last step and the chest screen; walkToChest
// finds it again by this tag to take it away.
constexpr int kChestBlockerTag = 16330112;
// The count shows at most this many steps.
constexpr float kChestCountMaxSteps = 55.f;

struct PictureSize {
    const char* name;
    float width;
    float height;
};

// Stand-in sizes (design points, the high-resolution pictures' sizes) while the machine's package is not on the device;
// they match the package.
constexpr PictureSize kPictureSizes[] = {
    {"trail_ui_bg", 880.f, 200.f},
    {"trail_bg_1", 760.f, 120.f},
    {"trail_bg_2", 760.f, 120.f},
    {"trail_road_1", 760.f, 36.f},
    {"trail_road_2", 760.f, 36.f},
    {"trail_road_end", 50.f, 36.f},
    {"trail_road_end_mask", 34.f, 36.f},
    {"trail_user_pin", 48.f, 64.f},
    {"trail_user_portrait", 38.f, 38.f},
    {"trail_checkpoint", 64.f, 26.f},
    {"trail_checkpoint_golden", 64.f, 26.f},
    {"win_experience_amount_bar", 440.f, 90.f},
};
constexpr float kPerkSize = 44.f;
constexpr float kChestWidth = 480.f;
constexpr float kChestHeight = 420.f;

// Looks for an exact name first, then for the prefix shared by the numbered chest frames. Every
// other name gets the perk size, so a new larger picture needs its own row in the table.
Size standInFor(const std::string& name) {
    for (const PictureSize& entry : kPictureSizes) {
        if (name == entry.name) return Size(entry.width, entry.height);
    }
    if (name.rfind("treasure_chest_", 0) == 0) return Size(kChestWidth, kChestHeight);
    return Size(kPerkSize, kPerkSize);
}

Sprite* themeSprite(const std::string& name) {
    return BarStage::themePicture(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), standInFor(name),
                                  "TrailSideExperience");
}

void playStageSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

Size winSize() {
    return Director::getInstance()->getWinSize();
}

}  // namespace

// Returns nullptr for a kind whose image name is empty; callers take that as a plain tile with
// nothing to show.
Sprite* TrailSideExperience::getPerkSprite(int kind) {
    const std::string name = perkImageName(kind);
    return name.empty() ? nullptr : themeSprite(name);
}

// Lays out everything as fractions of the banner picture, so the nodes must be made in this order:
// banner, trail window, then the two scrolling layers. Podiums and pin are not made here;
// initPodiums and setUserPin add them to m_pTrailNode afterwards.
void TrailSideExperience::buildBanner() {
    const Size window = winSize();
    m_pContentNode = Node::create();
    m_pContentNode->setContentSize(window);
    m_pContentNode->setPosition(Vec2(0.f, 0.f));
    addChild(m_pContentNode);

    m_pBanner = themeSprite("trail_ui_bg");
    const Size banner = m_pBanner->getContentSize();
    // The centre sits 0.79 banner heights above the middle of the window, 158 points for a banner
    // 200 high.
    m_pBanner->setPosition(Vec2(0.5f * window.width, 0.5f * window.height + 0.79f * banner.height));
    m_pContentNode->addChild(m_pBanner);

    // The world scrolls endlessly under the pin: what lies left or right of the window is not drawn. Above
    // and below it the pin's hop and the perks may reach out.
    ClippingNode* clip = ClippingNode::create();
    const Size trailSize(0.85f * banner.width, 0.6f * banner.height);
    // The window is three trail heights tall, starting one height below the trail. With an 880 by
    // 200 banner the trail is 748 by 120, so drawing is cut at x 0 and 748 but allowed from y -120
    // to 240.
    clip->setClippingRect(Rect(0.f, -trailSize.height, trailSize.width, 3.f * trailSize.height));
    m_pTrailNode = clip;
    m_pTrailNode->setAnchorPoint(Vec2(0.f, 0.f));
    m_pTrailNode->setContentSize(trailSize);
    m_pTrailNode->setPosition(Vec2(0.075f * banner.width, 0.027f * banner.height));
    // The negative order puts the trail behind the banner's own picture, which therefore frames
    // it.
    m_pBanner->addChild(m_pTrailNode, -1);
    const Size trail = m_pTrailNode->getContentSize();
    // One step of the trail in points: 0.13 of 748 gives about 97.2. Podiums, road end, pin and
    // scroll all use this one distance, and must, to stay aligned.
    m_fTileSpacing = 0.13f * trail.width;
    m_fRoadHeight = 0.455f * trail.height;

    // Places the first picture in the middle of the trail window and the second one picture width
    // to its right, so they join edge to edge: with a width of 760 the centres are 374 and 1134.
    auto halves = [this, &trail](const char* first, const char* second, int z, Sprite*& one, Sprite*& two) {
        one = themeSprite(first);
        two = themeSprite(second);
        one->setPosition(Vec2(0.5f * trail.width, m_fRoadHeight));
        two->setPosition(Vec2(one->getPositionX() + two->getContentSize().width, m_fRoadHeight));
        m_pTrailNode->addChild(one, z);
        m_pTrailNode->addChild(two, z);
    };
    // Drawing order inside the trail: background 0, road and road end 1, podiums 2, pin 3, road
    // end mask 4. The mask must stay above the pin.
    halves("trail_bg_1", "trail_bg_2", 0, m_pBackground1, m_pBackground2);
    halves("trail_road_1", "trail_road_2", 1, m_pRoad1, m_pRoad2);
}

// Rebuilds the podiums, and near the end the road end, from the stored progress rather than from
// where the nodes last stood. It calls initTiles first because m_vTiles is indexed below, and it
// must run before setUserPin, which stands the pin on the first podium.
void TrailSideExperience::initPodiums() {
    initTiles();
    if (!m_pTrailNode) return;
    const Size trail = m_pTrailNode->getContentSize();
    float x0 = 0.38f * trail.width;
    const float y = 0.19f * trail.height;
    // Drops the references and nodes of an earlier layout; without it the vector would grow past
    // six and the old podiums would stay on the trail.
    removePodiums();
    // On the step to tile 49 the world stands still and the pin moves one spacing right, leaving
    // tile 48 visible behind it. A rebuild at 49 restores that picture: a bare checkpoint where
    // the pin usually stands, and the real podiums one spacing further on.
    if (m_nProgress == kLastTile - 1) {
        Sprite* extra = themeSprite("trail_checkpoint");
        extra->setPosition(Vec2(x0, y));
        m_pTrailNode->addChild(extra, 2, kExtraCheckpointTag);
        x0 += m_fTileSpacing;
    }
    // All six are made and retained even when fewer fit, so the vector has a fixed size;
    // removePodiums gives back each of these references.
    for (int i = 0; i < kPodiumCount; ++i) {
        Sprite* podium = themeSprite("trail_checkpoint");
        podium->retain();
        m_vPodiums.push_back(podium);
    }
    // Only tiles up to 50 get a podium in the scene. At progress 48 the last is 50, so three
    // podiums are placed and the other three stay without a parent, which other methods use as the
    // sign of an unused one.
    const int last = std::min(m_nProgress + kPodiumCount - 1, kLastTile);
    for (int i = m_nProgress; i <= last; ++i) {
        Sprite* podium = m_vPodiums[static_cast<size_t>(i - m_nProgress)];
        podium->setPosition(Vec2(x0 + m_fTileSpacing * static_cast<float>(i - m_nProgress), y));
        m_pTrailNode->addChild(podium, 2);
        addVisualPerkToTile(podium, m_vTiles[static_cast<size_t>(i)]);
    }
    // From tile 47 on the end of the road is within reach of the window. It goes to the slot after
    // tile 50, less one podium width: at 47 that is four spacings from the first podium, while
    // tile 50 is three away.
    if (m_nProgress >= kLastTile - 3) {
        Sprite* first = m_vPodiums.front();
        m_pRoadEnd = themeSprite("trail_road_end");
        m_pRoadEnd->setPosition(Vec2(first->getPositionX() +
                                         m_fTileSpacing * static_cast<float>(kTileCount - m_nProgress) -
                                         first->getContentSize().width,
                                     m_fRoadHeight));
        m_pTrailNode->addChild(m_pRoadEnd, 1, kRoadEndTag);
        m_pRoadEndMask = themeSprite("trail_road_end_mask");
        m_pRoadEndMask->setPosition(
            Vec2(m_pRoadEnd->getPositionX() + 0.5f * m_pRoadEnd->getContentSize().width, m_fRoadHeight));
        m_pTrailNode->addChild(m_pRoadEndMask, 4, kRoadEndMaskTag);
    }
}

// Gives a podium the perk of a new tile, invisible at first; revealPerkOnPodiumIfExists fades it
// in later through kPodiumPerkTag.
void TrailSideExperience::addVisualPerkToTile(Sprite* podium, int kind) {
    if (!podium) return;
    // A podium taken over from behind the pin may still carry its old perk and golden checkpoint,
    // so all children go before the new perk is added. This also leaves a kind without a picture
    // bare.
    podium->removeAllChildrenWithCleanup(true);
    Sprite* perk = getPerkSprite(kind);
    if (!perk) return;
    const Size size = podium->getContentSize();
    const float raise = kind == TILE_TYPE_GOLD_SACK ? 1.3f : 1.5f;
    perk->setPosition(Vec2(0.5f * size.width, raise * size.height));
    perk->setOpacity(0);
    podium->addChild(perk, 1, kPodiumPerkTag);
}

// Puts a new pin on the first podium, so it fits only a layout fresh from initPodiums; after some
// steps the first podium is the one behind the pin. The portrait is the pin's child and goes away
// with it.
void TrailSideExperience::setUserPin() {
    if (!m_pTrailNode || m_vPodiums.empty()) return;
    if (m_pPin) m_pPin->removeFromParentAndCleanup(true);
    Sprite* first = m_vPodiums.front();
    m_pPin = themeSprite("trail_user_pin");
    const Size pin = m_pPin->getContentSize();
    m_pPin->setPosition(Vec2(first->getPositionX(), first->getPositionY() + 0.64f * pin.height));
    m_pTrailNode->addChild(m_pPin, 3);
    m_pPortrait = themeSprite("trail_user_portrait");
    m_pPortrait->setPosition(Vec2(0.5f * pin.width, 0.61f * pin.height));
    // Drawn behind the pin's picture, so the pin's rim overlaps the edge of the portrait.
    m_pPin->addChild(m_pPortrait, -1);
    FacebookManager* social = FacebookManager::getInstance();
    if (social && social->isConnectedToFacebook()) loadFacebookImage(m_pPortrait);
}

// Replaces the perk shown on the banner itself, apart from the podiums. The old one is removed
// before any early return, so a tile without a perk leaves the place empty.
void TrailSideExperience::setCurrentPerk() {
    if (!m_pBanner) return;
    if (Node* old = m_pBanner->getChildByTag(kPerkDisplayTag)) old->removeFromParentAndCleanup(true);
    if (m_nProgress > kLastTile) return;
    Sprite* perk = getPerkSprite(getCurrentTile());
    if (!perk) return;
    const Size banner = m_pBanner->getContentSize();
    perk->setPosition(Vec2(0.315f * banner.width, 0.215f * banner.height));
    perk->setScale(0.2f);
    m_pBanner->addChild(perk, 0, kPerkDisplayTag);
    perk->runAction(EaseBackOut::create(ScaleTo::create(0.4f, 1.f)));
}

// Finds the podium of the tile being stepped on and fades in its perk with a golden checkpoint
// below it. A tile without a perk has no child under the tag and stays as it is.
void TrailSideExperience::revealPerkOnPodiumIfExists(int tilesLeft) {
    if (m_vPodiums.size() < 2) return;
    // Counts the podiums in the scene by taking off those without a parent, since the vector holds
    // the unused ones too.
    int placed = kPodiumCount;
    for (Sprite* podium : m_vPodiums) {
        if (!podium->getParent()) --placed;
    }
    // While podiums are still recycled, the wanted one is second, just after the one left behind.
    // Near the end nothing is recycled and the last placed podium is tile 50, so it is counted
    // from the back. With 6 placed, 20 tiles left gives index 1, while 3 left gives 6 - 3 = 3.
    const int index = placed - 2 < tilesLeft ? 1 : placed - tilesLeft;
    if (index < 0 || index >= static_cast<int>(m_vPodiums.size())) return;
    Sprite* podium = m_vPodiums[static_cast<size_t>(index)];
    Node* perk = podium->getChildByTag(kPodiumPerkTag);
    if (!perk) return;
    Sprite* golden = themeSprite("trail_checkpoint_golden");
    const Size size = podium->getContentSize();
    golden->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    golden->setOpacity(0);
    // Order 0 keeps the golden picture under the perk, which was added with order 1.
    podium->addChild(golden, 0);
    golden->runAction(FadeIn::create(0.3f));
    perk->runAction(FadeIn::create(0.3f));
}

// Having the sprite is not enough: the road end counts only while it hangs on the current trail
// node.
bool TrailSideExperience::roadEndAdded() const {
    return m_pRoadEnd && m_pTrailNode && m_pRoadEnd->getParent() == m_pTrailNode;
}

// Plays one step. m_nProgress is read as the tile being walked to, so the progress must be raised
// before this call. Nodes are first moved or added for the coming step, then the moves start,
// because the new positions are taken from the others at rest.
void TrailSideExperience::runWalkAnimation() {
    if (!m_pTrailNode || !m_pPin || m_vPodiums.empty()) return;
    const int n = m_nProgress;
    const float f = getTrailAnimationSpeed();
    const Size trail = m_pTrailNode->getContentSize();

    // The two halves of each layer take turns, so the world never runs out.
    const float t = -0.05f * m_pBackground1->getContentSize().width;
    auto wrap = [t](Sprite* one, Sprite* two) {
        if (one->getPositionX() < t) {
            one->setPositionX(two->getPositionX() + one->getContentSize().width);
        } else if (two->getPositionX() < t) {
            two->setPositionX(one->getPositionX() + two->getContentSize().width);
        }
    };
    wrap(m_pBackground1, m_pBackground2);
    wrap(m_pRoad1, m_pRoad2);

    // Up to tile 46 a further tile still has to come into view. Tile 50 gets its podium on the
    // step to 46, and from then on no podium changes its place in the vector.
    if (n <= kLastTile - 4) {
        Sprite* first = m_vPodiums.front();
        // The first podium starts at 0.38 of the width and loses 0.13 a step. Built at tile 10, it
        // stands at 0.38 on the step to 11 and is kept; on the step to 12 it is at 0.25 and
        // becomes the podium of tile 12 + 4 = 16.
        if (first->getParent() && first->getPositionX() < 0.3f * trail.width) {
            const int ahead = std::min(n + 4, kLastTile);
            addVisualPerkToTile(first, m_vTiles[static_cast<size_t>(ahead)]);
            first->setPositionX(m_vPodiums.back()->getPositionX() + m_fTileSpacing);
            // The vector must stay in left-to-right order: the back gives the next free place, and
            // revealPerkOnPodiumIfExists picks by index.
            m_vPodiums.erase(m_vPodiums.begin());
            m_vPodiums.push_back(first);
        }
    } else if (!roadEndAdded()) {
        if (!m_pRoadEnd) m_pRoadEnd = themeSprite("trail_road_end");
        if (!m_pRoadEndMask) m_pRoadEndMask = themeSprite("trail_road_end_mask");
        // The pin still stands on the previous tile here. On the step to 47 it is on 46, so five
        // spacings lead to the slot after tile 50, the same place initPodiums computes.
        m_pRoadEnd->setPosition(Vec2(
            m_pPin->getPositionX() + 5.f * m_fTileSpacing - m_vPodiums.front()->getContentSize().width, m_fRoadHeight));
        m_pTrailNode->addChild(m_pRoadEnd, 1, kRoadEndTag);
        m_pRoadEndMask->setPosition(
            Vec2(m_pRoadEnd->getPositionX() + 0.5f * m_pRoadEnd->getContentSize().width, m_fRoadHeight));
        if (!m_pRoadEndMask->getParent()) m_pTrailNode->addChild(m_pRoadEndMask, 4, kRoadEndMaskTag);
    }

    // Up to tile 48 the world moves and the pin keeps its place on the screen; for the last two
    // tiles the world stands and the pin moves.
    if (n <= kLastTile - 2) {
        // The hop carries the pin half a spacing forward and the second half of the time draws it
        // back, so its net shift is 0 while the podiums pass one whole spacing below it.
        BezierConfig hop;
        hop.controlPoint_1 = Vec2(0.f, 0.f);
        hop.controlPoint_2 = Vec2(0.25f * m_fTileSpacing, 30.f);
        hop.endPosition = Vec2(0.5f * m_fTileSpacing, 0.f);
        m_pPin->runAction(Sequence::create(
            EaseSineIn::create(BezierBy::create(0.5f * f, hop)),
            EaseSineOut::create(MoveBy::create(0.5f * f, Vec2(-0.5f * m_fTileSpacing, 0.f))), nullptr));
        auto scroll = [f](Node* node, float by) {
            if (node) node->runAction(EaseSineInOut::create(MoveBy::create(f, Vec2(-by, 0.f))));
        };
        scroll(m_pRoad1, m_fTileSpacing);
        scroll(m_pRoad2, m_fTileSpacing);
        // The background covers a quarter of the road's distance, which makes it look further
        // away.
        scroll(m_pBackground1, 0.25f * m_fTileSpacing);
        scroll(m_pBackground2, 0.25f * m_fTileSpacing);
        // Podiums without a parent are left out; they have no position on the trail to keep.
        for (Sprite* podium : m_vPodiums) {
            if (podium->getParent()) scroll(podium, m_fTileSpacing);
        }
        if (roadEndAdded()) {
            scroll(m_pRoadEnd, m_fTileSpacing);
            if (m_pRoadEndMask && m_pRoadEndMask->getParent()) scroll(m_pRoadEndMask, m_fTileSpacing);
        }
        scroll(m_pTrailNode->getChildByTag(kExtraCheckpointTag), m_fTileSpacing);
    } else {
        // The pin itself covers the full spacing, and the shift stays. This is the offset that
        // initPodiums recreates when it builds at tile 49.
        BezierConfig hop;
        hop.controlPoint_1 = Vec2(0.f, 0.f);
        hop.controlPoint_2 = Vec2(0.5f * m_fTileSpacing, 30.f);
        hop.endPosition = Vec2(m_fTileSpacing, 0.f);
        m_pPin->runAction(EaseSineIn::create(BezierBy::create(0.5f, hop)));
    }
}

// Takes each podium out of the scene and gives back the reference initPodiums took. It can be
// called on an empty trail, and it does so at the start of every rebuild.
void TrailSideExperience::removePodiums() {
    for (Sprite* podium : m_vPodiums) {
        podium->removeFromParentAndCleanup(true);
        podium->release();
    }
    m_vPodiums.clear();
    if (!m_pTrailNode) return;
    if (Node* extra = m_pTrailNode->getChildByTag(kExtraCheckpointTag)) extra->removeFromParentAndCleanup(true);
    if (m_pRoadEnd) m_pRoadEnd->removeFromParentAndCleanup(true);
    if (m_pRoadEndMask) m_pRoadEndMask->removeFromParentAndCleanup(true);
    // Clearing both pointers makes roadEndAdded answer no, so the next approach to the end creates
    // and places them anew.
    m_pRoadEnd = nullptr;
    m_pRoadEndMask = nullptr;
}

// ---- the player's picture ----

void TrailSideExperience::loadFacebookImage(Sprite* sprite) {
    FacebookManager* social = FacebookManager::getInstance();
    if (!social || !social->userExist()) return;
    const std::string address = social->getPicBig();
    if (!address.empty()) loadAvatarImage(address, sprite);
}

// Prefers the picture already on the device. Otherwise only an address starting with "http" is
// requested, and the sprite is not touched here: the answer goes to FacebookManager's callback.
void TrailSideExperience::loadAvatarImage(const std::string& url, Sprite* sprite) {
    if (Tools::loadFacebookImageFromFile(sprite)) return;
    if (url.rfind("http", 0) != 0) return;
    if (TaskManager* tasks = TaskManager::getTaskManager()) {
        tasks->loadFacebookImageFromUrl(url, "facebookAvatar", FacebookManager::getInstance(),
                                        callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
    }
}

// Accepts either form of the record, then falls back to the file fb_pic.temp in the writable
// folder when the path is empty, missing or cannot be loaded. If that fails too, the portrait
// keeps its present picture.
void TrailSideExperience::setAvatarTexture(Ref* record) {
    SmartLogger::log("TrailSideExperience::setAvatarTexture");
    if (!m_pPortrait || !record) return;
    std::string path;
    if (auto* image = dynamic_cast<ImageParameters*>(record)) {
        path = image->getFilePath();
    } else if (auto* text = dynamic_cast<String*>(record)) {
        path = text->getCString();
    }
    FileUtils* files = FileUtils::getInstance();
    Sprite* loaded = !path.empty() && files->isFileExist(path) ? Sprite::create(path) : nullptr;
    if (!loaded) {
        const std::string fallback = files->getWritablePath() + "fb_pic.temp";
        if (files->isFileExist(fallback)) loaded = Sprite::create(fallback);
    }
    if (!loaded) return;
    // The size on screen must be taken before the frame is swapped, because the swap changes the
    // content size. For a box of 38 and a picture 100 wide the scale becomes 0.9 * 38 / 100 =
    // 0.342, about 34 points.
    const Size box = m_pPortrait->getBoundingBox().size;
    m_pPortrait->setDisplayFrame(loaded->displayFrame());
    const Size content = m_pPortrait->getContentSize();
    if (content.width > 0.f) m_pPortrait->setScaleX(0.9f * box.width / content.width);
    if (content.height > 0.f) m_pPortrait->setScaleY(0.9f * box.height / content.height);
}

// ---- the chest ----

int TrailSideExperience::chestCountSteps(double prize) {
    const float steps = std::min(static_cast<float>(prize), kChestCountMaxSteps);
    return steps > 0.f ? static_cast<int>(steps) : 0;
}

// Moves the pin two spacings on, off the last tile, and opens the chest screen when it arrives.
// Without a pin the same 1.3 seconds pass on this node instead.
void TrailSideExperience::walkToChest() {
    BaseStage* host = stage();
    if (!host) return;
    ModalLayer* blocker = ModalLayer::createWithoutPopupNotify();
    if (blocker) {
        blocker->setPosition(Vec2(0.f, 0.f));
        host->addChild(blocker, 21, kChestBlockerTag);
    }
    auto open = TZFuncHelper::create([this] {
        // The chest screen brings its own modal layer, so it is shown before the blocker goes; the
        // other order would leave the stage uncovered in between.
        displayChestReward();
        if (BaseStage* now = stage()) {
            if (Node* block = now->getChildByTag(kChestBlockerTag)) block->removeFromParentAndCleanup(true);
        }
    });
    if (m_pPin) {
        m_pPin->runAction(Sequence::create(MoveBy::create(1.3f, Vec2(2.f * m_fTileSpacing, 0.f)), open, nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(1.3f), open, nullptr));
    }
}

// Builds the chest screen and clears both chest flags, which allows one opening and one payment
// for this showing. The chest opens by a tap or by itself at the end of its animation, and both
// ways go through openChest.
void TrailSideExperience::displayChestReward() {
    BaseStage* host = stage();
    if (!host) return;
    m_bChestOpened = false;
    m_bChestPaid = false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Registers the numbered pictures under plain names, where openChest looks them up. Names
    // already in the cache are skipped, so a second chest does not load them again.
    if (g_sCurrentTheme == "medusa") {
        for (int i = 1; i <= kChestFrames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "treasure_chest_%d", i);
            if (frames->findSpriteFrame(name)) continue;
            if (Sprite* frame = themeSprite(name)) frames->addSpriteFrame(frame->displayFrame(), name);
        }
    }
    const Size window = winSize();
    Layer* screen = Layer::create();
    screen->setPosition(Vec2(0.f, 0.f));
    host->addChild(screen, 21, kChestScreenTag);
    if (ModalLayer* modal = ModalLayer::create()) screen->addChild(modal, -1);
    Tools::initOpaqueBGEffect(screen, 1.f, 210.f, true);

    const std::string first = Tools::imageNameByStageWithStage("treasure_chest_1", g_sCurrentTheme);
    // The shining sprite is made only from a picture that exists on the device; otherwise a plain
    // sprite takes its place and the shine settings below are skipped.
    Sprite* chest = FileUtils::getInstance()->isFileExist(first) ? VelloraShaderShine::create(first) : nullptr;
    if (!chest) chest = themeSprite("treasure_chest_1");
    const float chestHeight = chest->getContentSize().height;
    chest->setPosition(Vec2(0.5f * window.width, 0.5f * window.height + 0.12f * chestHeight));
    chest->setScale(0.1f);
    screen->addChild(chest, 0, kChestTag);
    MenuItem* tap = MenuItem::create(this, menu_selector(TrailSideExperience::openChest));
    // The tap area has the chest's full unscaled size from the start, though the chest itself
    // grows from a scale of 0.1.
    tap->setContentSize(chest->getContentSize());
    tap->setPosition(chest->getPosition());
    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    // The screen also holds a modal layer, so the menu is given that layer's touch priority
    // instead of its default one.
    menu->setHandlerPriority(ModalLayer::kTouchPriority);
    menu->addChild(tap);
    screen->addChild(menu, 1);
    playStageSound("chest_appears.mp3");

    auto* shine = dynamic_cast<VelloraShaderShine*>(chest);
    auto rock = [](float seconds, float angle) { return EaseInOut::create(RotateBy::create(seconds, angle), 2.f); };
    // Each group of rocks adds up to 0 degrees, for instance -5 + 10 - 10 + 10 - 5, so the chest
    // ends upright. The whole sequence lasts about 4.3 seconds before the chest opens unasked;
    // after an earlier tap that last call returns at once.
    chest->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(1.f, 1.1f)), TZFuncHelper::create([shine] {
            if (!shine) return;
            shine->setRepeatDelay(9.2f);
            shine->setTimeScaleFactor(1.15f);
        }),
        DelayTime::create(1.f), ScaleTo::create(0.35f, 0.65f), DelayTime::create(0.5f), rock(0.04f, -5.f),
        rock(0.07f, 10.f), rock(0.07f, -10.f), rock(0.07f, 10.f), rock(0.04f, -5.f), DelayTime::create(0.6f),
        rock(0.05f, -5.f), rock(0.05f, 10.f), rock(0.05f, -10.f), rock(0.04f, 10.f), rock(0.04f, -10.f),
        rock(0.04f, 5.f), DelayTime::create(0.1f), ScaleTo::create(0.2f, 0.8f), TZFuncHelper::create([this] {
            playStageSound("reveal_chest_reward.mp3");
            openChest();
        }),
        nullptr));
}

// Opens the chest once, plays the coins and the count, and ends in payChestPrize about 8 seconds
// later.
void TrailSideExperience::openChest(Ref*) {
    if (m_bChestOpened) return;
    BaseStage* host = stage();
    Node* screen = host ? host->getChildByTag(kChestScreenTag) : nullptr;
    auto* chest = screen ? dynamic_cast<Sprite*>(screen->getChildByTag(kChestTag)) : nullptr;
    if (!chest) return;
    // Set only after the chest has been found, so a call that comes without a chest screen does
    // not use up the one opening.
    m_bChestOpened = true;

    Array* frames = Array::create();
    if (g_sCurrentTheme == "medusa") {
        for (int i = 1; i <= kChestFrames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "treasure_chest_%d", i);
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name)) frames->addObject(frame);
        }
    }
    // Without cached frames, as on another theme, the chest keeps its closed picture while the
    // coins and the count go on.
    if (frames->count() > 0) {
        if (Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 1.f)) {
            chest->runAction(Animate::create(animation));
        }
    }
    playStageSound("trail_chest_coin_flow.mp3");
    const Vec2 chestPoint = chest->getPosition();
    const float chestHeight = chest->getContentSize().height;
    // The action runs on the screen it captures, so it cannot outlive that node. The same holds
    // for the bar and its own sequence below.
    screen->runAction(
        Sequence::create(DelayTime::create(0.15f), TZFuncHelper::create([screen, chestPoint, chestHeight] {
                             ParticleSystemQuad* flow = Tools::emitterByStageWithStage("coin_flow", g_sCurrentTheme);
                             if (!flow) return;
                             flow->setScale(1.2f);
                             flow->setAutoRemoveOnFinish(true);
                             flow->setPositionType(ParticleSystem::PositionType::FREE);
                             flow->setPosition(chestPoint + Vec2(0.f, 0.01f * chestHeight));
                             screen->addChild(flow, 1);
                         }),
                         nullptr));

    const Size window = winSize();
    Sprite* bar = themeSprite("win_experience_amount_bar");
    const Size barSize = bar->getContentSize();
    bar->setPosition(Vec2(0.5f * window.width, 0.5f * window.height - 1.1f * barSize.height));
    bar->setScale(0.f);
    screen->addChild(bar, 2);
    // Read once for the label and the count. The store is left alone until payChestPrize, which
    // reads it again.
    const double prize = getTrailPrizeAmount();
    bar->runAction(Sequence::create(
        DelayTime::create(2.f), EaseBackOut::create(ScaleTo::create(0.7f, 1.f)), TZFuncHelper::create([bar, prize] {
            LabelBMFont* label = LabelBMFont::create(
                ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize),
                Tools::fontNameForName("LobbyFontBig"));
            if (!label) return;
            const Size size = bar->getContentSize();
            label->setScale(
                Tools::getLabelScaleByContainerMaxWidth(0.72f * size.width, 0.48f * size.height, label, false));
            label->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
            bar->addChild(label, 1);
            // A prize of 0 has no steps: the count shows 0 at once instead of dividing by 0.
            const int steps = chestCountSteps(prize);
            // A prize of 1000 gives 55 steps of 18, which reach only 990, so the exact target is
            // passed to the count as well. A prize of 30 gives 30 steps of 1.
            const long long increment = steps > 0 ? static_cast<long long>(prize / steps) : 0;
            Tools::startWinCoinCountToValue(static_cast<long long>(prize), 0, increment, steps, label, 3.f,
                                            "cascade_count_bar_sound_tick.mp3");
        }),
        DelayTime::create(3.05f), TZFuncHelper::create([] {
            if (SoundHelper* sound = getSharedSoundHelper()) {
                sound->playEffect("Sound/BonusSpaceGems/gem-medium-collect.mp3");
            }
        }),
        ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.f), DelayTime::create(2.f),
        TZFuncHelper::create([this] { payChestPrize(); }), nullptr));
}

// Pays the stored prize and starts a new trail. Without a host it returns before touching the
// store, so the prize stays there.
void TrailSideExperience::payChestPrize() {
    BaseStage* host = stage();
    if (!host || m_bChestPaid) return;
    m_bChestPaid = true;
    const double prize = getTrailPrizeAmount();
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Number::createWithInt(kTileCount - 1), "total_spins_since_last_game");
    // Each spin puts 2.5% of its bet into the prize, so dividing by 0.025 gives the bets back: a
    // prize of 250 stands for 10000.
    parameters->setObject(Number::create(prize / 0.025), "total_bets_since_last_game");
    parameters->setObject(Number::createWithLong(static_cast<int64_t>(prize)), "win_amount");
    AnalyticX::reportQXEvent("SIDE_EXPERIENCE_DXBALL_BAR_COMPLETE", parameters);
    host->addToCurrentWin(prize);
    host->addToBalanceAndSave(prize, "TrailSideExperience::payChestPrize");
    // The prize is emptied only after it has reached the win and the balance; clearing it earlier
    // would lose it if the payment were cut short.
    resetPrizeAmount();
    resetTrail();
    // The stage gets its touches and buttons back only now, after the new trail has been laid out.
    host->setTouchEnabled(true);
    host->setBtnEnabled(true);
    removeChestLayer();
}

// Shrinks and fades the screen, which then removes itself. The tag on the action marks a closing
// in progress, so a second call does not start another.
void TrailSideExperience::removeChestLayer() {
    BaseStage* host = stage();
    Node* screen = host ? host->getChildByTag(kChestScreenTag) : nullptr;
    if (!screen || screen->getActionByTag(kChestScreenTag)) return;
    // The fade takes 0.7 seconds and the shrinking 0.8, so the screen is already transparent when
    // it is removed.
    Tools::fadeRecursively(screen, 0.7f, 0.f);
    Action* away = Sequence::create(EaseBackIn::create(ScaleTo::create(0.8f, 0.f)), RemoveSelf::create(), nullptr);
    away->setTag(kChestScreenTag);
    screen->runAction(away);
}
