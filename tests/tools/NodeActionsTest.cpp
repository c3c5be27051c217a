// The transition cover between screens (built, timed and removed on the deterministic clock) and the
// actions on whole node trees that popups use to appear and disappear.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsInterval.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/TZBlock.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/FacebookLoginLayer.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using qx::Node;
using qx::Size;
using qx::Vec2;

// The screen that receives the cover's callbacks.
class Receiver : public qx::Ref {
public:
    void onCovered(Node* node, void* data) { calls.push_back({node, data}); }
    void onDone() { ++plainCalls; }

    // Both pointers are stored exactly as delivered and compared only by identity, so nothing here
    // keeps the node alive. A test must read them while the node is still in its scene.
    struct Call {
        Node* node;
        void* data;
    };
    std::vector<Call> calls;
    int plainCalls = 0;
};

// The base fixture supplies the scene, the clock and a writable folder. This one adds the banner
// picture and a fixed 1136 x 640 window, so the positions in the tests can be worked out exactly,
// and it guards the global page state that a transition overwrites.
class NodeActionsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Files written under "pkg/" in the writable folder are then found by their short names:
        // "pkg/Others/let-go-hd.png" is loaded as "Others/let-go-hd.png".
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
        // The size feeds the expected numbers: half of 300 is the labels' x of 150, and the height
        // of 80 is the y where the risen banner comes to rest.
        writePicture("pkg/Others/SelectThemeScreen/ThemeBottomBg-Transition-hd.png", 300, 80);
        // With frame and design both 1136 x 640 there is no scaling or border, and the middle of
        // the width, 568, is the banner's x.
        qx::Director::getInstance()->setFrameSize(1136.f, 640.f);
        qx::Director::getInstance()->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
        // A transition sets this global to 7. It is saved and cleared here and put back in
        // TearDown, so that the value neither reaches a test from an earlier one nor leaks out.
        _savedPageState = g_nPageState;
        g_nPageState = 0;
    }

    void TearDown() override {
        g_nPageState = _savedPageState;
        GameTest::TearDown();
    }

    // The asserts need a function returning void, and a failed one leaves only this helper: the
    // calling test goes on without the picture. The folders are created before the image is saved
    // into them.
    void writePicture(const std::string& relativePath, int width, int height) {
        const std::filesystem::path path = std::filesystem::path(writablePath()) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        qx::RefPtr<qx::Image> image = qx::Image::create();
        ASSERT_TRUE(image->initWithSize(width, height));
        ASSERT_TRUE(image->saveToFile(path.string()));
    }

    // The cover the transition put on the node, found by its popup class.
    static ModalLayer* coverOn(Node* node) {
        // Only direct children are examined and the first match wins. Null is a normal answer,
        // which the tests read as "the cover is gone".
        for (Node* child : node->getChildren()) {
            if (auto* cover = dynamic_cast<ModalLayer*>(child)) return cover;
        }
        return nullptr;
    }

    int _savedPageState = 0;
};

TEST_F(NodeActionsTest, TheCoverDarkensAndSlidesUpItsBanner) {
    RandomSource::setScriptedSequence({14});  // 14 mod 11: the fourth phrase
    runScene();
    // The counter is global, so the test compares against its value at the start instead of
    // assuming zero.
    const int popupsBefore = g_nNumOfOpenPopups;
    qx::RefPtr<ModalLayer> cover = Tools::generateTransitionLayer();
    ASSERT_NE(cover.get(), nullptr);
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore) << "counts only once shown";

    qx::Node* dim = cover->getChildByTag(Tools::kOverlayTag);
    auto* dimLayer = dynamic_cast<qx::LayerColor*>(dim);
    ASSERT_NE(dimLayer, nullptr);
    // The dimming starts fully transparent and must reach 200 within the quarter second advanced
    // further down, so the opacity has to be read before the clock moves.
    EXPECT_EQ(dimLayer->getOpacity(), 0);
    EXPECT_EQ(dimLayer->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(dimLayer->getContentSize(), cover->getContentSize());

    qx::Sprite* banner = nullptr;
    for (Node* child : cover->getChildren()) {
        if (auto* sprite = dynamic_cast<qx::Sprite*>(child)) banner = sprite;
    }
    ASSERT_NE(banner, nullptr);
    // Anchored by the middle of its top edge at y 0, the 80 high banner starts wholly below the
    // window. Moving it up by its own height to y 80 brings its lower edge to 0.
    EXPECT_EQ(banner->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(banner->getPosition(), Vec2(568.f, 0.f));
    // The labels are told apart by order alone, the phrase first and the word second. The count is
    // asserted first because at() needs both indices to exist.
    ASSERT_EQ(banner->getChildrenCount(), 2u);
    auto* phrase = dynamic_cast<qx::LabelBMFont*>(banner->getChildren().at(0));
    auto* word = dynamic_cast<qx::LabelBMFont*>(banner->getChildren().at(1));
    ASSERT_NE(phrase, nullptr);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(phrase->getString(), "Warming up...");
    EXPECT_EQ(phrase->getScale(), 0.95f);
    EXPECT_EQ(phrase->getPosition(), Vec2(150.f, 16.f));
    EXPECT_EQ(word->getString(), "Loading");
    EXPECT_EQ(word->getScale(), 0.45f);
    EXPECT_EQ(word->getPosition(), Vec2(150.f, 36.f));

    // Joining the running scene is what raises the popup count. Building the cover left it
    // unchanged, so a cover that is generated but not added does not disturb it.
    qx::Director::getInstance()->getRunningScene()->addChild(cover.get());
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore + 1) << "counts as an open popup";
    EXPECT_TRUE(cover->isCounted());
    advanceSeconds(0.25);
    EXPECT_EQ(dimLayer->getOpacity(), 200);
    EXPECT_EQ(banner->getPosition(), Vec2(568.f, 80.f)) << "it ends standing on the bottom edge";
}

// The cover comes at every change of screen: its banner, let go between two covers, would be decoded again in
// the frame each change starts once the texture cache's bound had dropped it.
TEST_F(NodeActionsTest, TheNextCoverFindsItsBannerStillDecoded) {
    qx::Scene* scene = runScene();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    Tools::addTransitionLayer(scene, 0, nullptr, nullptr, nullptr);
    advanceSeconds(1.5);  // the first cover gone by itself
    // A limit of one byte followed by a trim pushes out every texture that the cache is free to
    // drop, so a banner that survives must be held elsewhere. The default limit is restored at
    // once because the cache is shared.
    textures->setByteLimit(1);
    textures->trimToByteLimit();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    // The counter is read after the trim and again after the next cover is built. An equal value
    // means that the second cover decoded nothing.
    const uint64_t decodes = textures->decodesInPlace();
    qx::RefPtr<ModalLayer> next = Tools::generateTransitionLayer();
    ASSERT_NE(next.get(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

// The cover comes before the next screen decodes its pictures: what the screen below let go is dropped at the
// cover's frame end, even though no picture was decoded in it, rather than kept beside the next screen's.
TEST_F(NodeActionsTest, TheCoverLetsTheTextureCacheDropWhatTheScreenBelowLetGo) {
    writePicture("pkg/Others/let-go-hd.png", 64, 64);
    qx::Scene* scene = runScene();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    Tools::generateTransitionLayer();  // the banner decoded
    qx::Sprite* shown = qx::Sprite::create("Others/let-go-hd.png");
    ASSERT_NE(shown, nullptr);
    scene->addChild(shown);
    textures->setByteLimit(1);
    advance();  // a look at the bound: the picture is held
    // The scene was the sprite's parent and the test keeps no reference of its own, so this
    // removal is what lets the picture go. Until then the one byte limit could not evict it.
    scene->removeChild(shown, true);
    // The banner was decoded by the earlier call, so this cover brings no decoding of its own, and
    // the drop in the following frame cannot be credited to one.
    qx::RefPtr<ModalLayer> cover = Tools::generateTransitionLayer();
    advance();
    const bool dropped = textures->textureForKey("Others/let-go-hd.png") == nullptr;
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    EXPECT_TRUE(dropped);
}

TEST_F(NodeActionsTest, ACoveredScreenCallsBackOnceAfterThreeTenths) {
    qx::Scene* scene = runScene();
    qx::Layer* lobby = qx::Layer::create();
    scene->addChild(lobby);
    qx::RefPtr<Receiver> receiver(new Receiver());
    // The new object starts with one reference and the RefPtr adds its own. Releasing the first
    // leaves the RefPtr as the only owner, so the receiver lives to the end of the test.
    receiver->release();
    int marker = 0;
    const int popupsBefore = g_nNumOfOpenPopups;

    Tools::addTransitionLayer(lobby, 50, receiver.get(), callfuncND_selector(Receiver::onCovered), &marker);
    ModalLayer* cover = coverOn(lobby);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getZOrder(), 50);
    EXPECT_EQ(cover->getPositionX(), -88.f) << "moved to the window's left edge";
    EXPECT_EQ(g_nPageState, 7);

    // The two steps bracket the delay of 0.3 s: at 0.25 s nothing has been called and the cover
    // stands, at 0.35 s the call has come and the cover is gone.
    advanceSeconds(0.25);
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_NE(coverOn(lobby), nullptr);
    advanceSeconds(0.1);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].node, lobby);
    EXPECT_EQ(receiver->calls[0].data, &marker);
    EXPECT_EQ(coverOn(lobby), nullptr) << "the cover is gone before the callback";
    EXPECT_EQ(g_nNumOfOpenPopups, popupsBefore);
    // Two more seconds run well past the roughly 1.3 s after which a cover without a target
    // removes itself, so a second callback from that path would show up here.
    advanceSeconds(2.0);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(NodeActionsTest, WithoutATargetTheCoverGoesAwayByItself) {
    qx::Scene* scene = runScene();
    qx::Layer* lobby = qx::Layer::create();
    scene->addChild(lobby);
    Tools::addTransitionLayer(lobby, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(coverOn(lobby), nullptr);
    // The removal is pinned between 1.25 s and 1.35 s, far later than the 0.3 s of a cover that
    // has a target to call.
    advanceSeconds(1.25);
    EXPECT_NE(coverOn(lobby), nullptr);
    advanceSeconds(0.1);
    EXPECT_EQ(coverOn(lobby), nullptr);

    // The form without data: no target, no call, the same self-removal.
    Tools::addTransitionLayer(lobby, 0, nullptr, static_cast<qx::SEL_CallFunc>(nullptr));
    // Half a second is already beyond the 0.3 s of the form with a target, so a cover still
    // standing here shows that the longer time applies. At 1.4 s in total it must be gone.
    advanceSeconds(0.5);
    EXPECT_NE(coverOn(lobby), nullptr);
    advanceSeconds(0.9);
    EXPECT_EQ(coverOn(lobby), nullptr);
}

TEST_F(NodeActionsTest, TheFormWithoutDataRunsAOneShotBlock) {
    qx::Scene* scene = runScene();
    qx::Layer* map = qx::Layer::create();
    scene->addChild(map);
    int opened = 0;
    bool coverGoneFirst = false;
    using Block = TZBlock<void()>;
    // The block is created with a reference of its own, which executeAndRelease gives up after the
    // call, so it must run exactly once. It captures locals by reference, so it also has to run
    // before this test returns.
    Block* block = Block::createRetained([&] {
        ++opened;
        // The check is made inside the callback because the order matters: looked up afterwards,
        // the cover would be absent whichever of the two came first.
        coverGoneFirst = coverOn(map) == nullptr;
    });
    Tools::addTransitionLayer(map, 3, block, callfunc_selector(Block::executeAndRelease));
    ASSERT_NE(coverOn(map), nullptr);
    EXPECT_EQ(coverOn(map)->getPositionX(), 0.f) << "this form never moves the cover";
    advanceSeconds(0.35);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(coverGoneFirst);
    advanceSeconds(1.5);
    EXPECT_EQ(opened, 1);

    qx::RefPtr<Receiver> receiver(new Receiver());
    receiver->release();
    // The same form also takes an ordinary object and method. Unlike the block, this receiver
    // stays owned by the test.
    Tools::addTransitionLayer(map, 3, receiver.get(), callfunc_selector(Receiver::onDone));
    advanceSeconds(0.35);
    EXPECT_EQ(receiver->plainCalls, 1);
}

TEST_F(NodeActionsTest, AFullWindowScreenKeepsItsCoverAtItsOrigin) {
    qx::Scene* scene = runScene();
    FacebookLoginLayer* login = FacebookLoginLayer::createWithPastConnection(false);
    ASSERT_NE(login, nullptr);
    scene->addChild(login);
    Tools::addTransitionLayer(login, 10, nullptr, nullptr, nullptr);
    ModalLayer* cover = nullptr;
    for (Node* child : login->getChildren()) {
        // The cover is picked out by the z order passed above, 10, rather than by its class alone,
        // so another modal child of the login screen at a different order is not mistaken for it.
        if (child->getZOrder() == 10) cover = dynamic_cast<ModalLayer*>(child);
    }
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getPositionX(), 0.f);
}

TEST_F(NodeActionsTest, ShakeRunsWholeCyclesAndEndsWhereItStarted) {
    qx::Scene* scene = runScene();
    struct Case {
        float duration;
        float end;  // when the last 0.01 s return has run
    };
    // One cycle lasts 0.1 s, and only whole cycles run, followed by a return of 0.01 s. So 0.15
    // gives one cycle and ends at 0.11, 0.5 gives five and ends at 0.51, and 0.05, shorter than a
    // cycle, still gets one.
    for (const Case c : {Case{0.15f, 0.11f}, Case{0.05f, 0.11f}, Case{0.5f, 0.51f}, Case{1.3f, 1.31f}}) {
        SCOPED_TRACE(c.duration);
        Node* node = Node::create();
        node->setContentSize(Size(100.f, 50.f));
        node->setScale(2.f);
        node->setPosition(Vec2(300.f, 200.f));
        scene->addChild(node);
        // The strength is a share of the scaled size: 0.1 of 100 x 2 is 20 sideways, and 0.1 of 50
        // x 2 is 10 upright. The node therefore visits x 280, x 320, y 210 and y 190, one every
        // 0.025 s.
        Tools::shakeNode(node, c.duration, 0.1f);
        advance(0.025f);
        EXPECT_NEAR(node->getPositionX(), 280.f, 1e-3f);
        advance(0.025f);
        EXPECT_NEAR(node->getPositionX(), 320.f, 1e-3f);
        advance(0.025f);
        EXPECT_NEAR(node->getPositionY(), 210.f, 1e-3f);
        advance(0.025f);
        EXPECT_NEAR(node->getPositionY(), 190.f, 1e-3f);
        // With 0.1 s already spent, this stops 2 ms before the expected end, where the action must
        // still be running. The next 4 ms carry the clock 2 ms past it.
        advanceSeconds(c.end - 0.1f - 0.002f, 0.005f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        advance(0.004f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(300.f, 200.f));
        node->removeFromParent();
    }
}

TEST_F(NodeActionsTest, ScaleFromReachesSpritesAndImageItemsOfEvenScale) {
    qx::Scene* scene = runScene();
    Node* root = Node::create();
    qx::Sprite* even = qx::Sprite::create();
    qx::Sprite* stretched = qx::Sprite::create();
    stretched->setScale(1.f, 2.f);
    qx::Sprite* inner = qx::Sprite::create();
    inner->setScale(0.5f);
    qx::MenuItemImage* item = qx::MenuItemImage::create();
    Node* plain = Node::create();
    root->addChild(even);
    root->addChild(stretched);
    stretched->addChild(inner);
    root->addChild(item);
    root->addChild(plain);
    scene->addChild(root);

    // Each node starts at half its own scale, waits 0.2 s and grows back over 0.4 s. The inner
    // sprite goes from 0.5 to 0.25 and returns to 0.5, not to 1. The start scale is set during the
    // call, before any frame runs.
    Tools::scaleRecursivelyFrom(root, 0.4f, 0.5f, 0.2f);
    EXPECT_EQ(even->getScale(), 0.5f);
    EXPECT_EQ(item->getScale(), 0.5f);
    EXPECT_EQ(inner->getScale(), 0.25f) << "the children of a skipped sprite are still visited";
    EXPECT_EQ(stretched->getScaleX(), 1.f);
    EXPECT_EQ(stretched->getScaleY(), 2.f);
    EXPECT_EQ(plain->getScale(), 1.f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.15);
    EXPECT_EQ(even->getScale(), 0.5f) << "waits for the delay";
    // The clock now stands at 0.65 s, just past the 0.6 s that delay and growth take together.
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(even->getScale(), 1.f);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_FLOAT_EQ(inner->getScale(), 0.5f);
}

TEST_F(NodeActionsTest, FadeFromSkipsBitmapLabelsAndLayersButFadeToReachesThem) {
    qx::Scene* scene = runScene();
    Node* popup = Node::create();
    qx::Sprite* sprite = qx::Sprite::create();
    sprite->setOpacity(200);
    qx::LabelBMFont* label = qx::LabelBMFont::create("123", "LobbyFontBig.fnt");
    ASSERT_NE(label, nullptr);
    qx::LayerColor* layer = qx::LayerColor::create(qx::Color4B(0, 0, 0, 100));
    popup->addChild(sprite);
    popup->addChild(label);
    popup->addChild(layer);
    scene->addChild(popup);

    // The sprite drops to 0 at once and climbs back to the 200 it had, not to 255. The label and
    // the layer must keep their values both now and after the fade.
    Tools::fadeRecursivelyFrom(popup, 0.3f, 0.f, 0.f);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(layer->getOpacity(), 100);
    advanceSeconds(0.35);
    EXPECT_EQ(sprite->getOpacity(), 200) << "back to its own opacity";
    EXPECT_EQ(label->getOpacity(), 255);

    // The target opacity is cut to a whole number, not rounded: 50.9 becomes 50.
    Tools::fadeRecursively(popup, 0.3f, 50.9f);
    advanceSeconds(0.35);
    EXPECT_EQ(sprite->getOpacity(), 50);
    EXPECT_EQ(label->getOpacity(), 50);
    EXPECT_EQ(layer->getOpacity(), 50);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeActionsTest, RunActionRecursivelyGivesEachNodeItsOwnCopy) {
    qx::Scene* scene = runScene();
    Node* root = Node::create();
    Node* child = Node::create();
    qx::Sprite* grandchild = qx::Sprite::create();
    child->setPosition(Vec2(10.f, 0.f));
    root->addChild(child);
    child->addChild(grandchild);
    scene->addChild(root);

    // One action object can drive only one node, hence the copies. Positions are relative to the
    // parent, so the moves add up: each node shifts by (5, 7) in its own terms, while the
    // grandchild shifts by (15, 21) within the scene.
    Tools::runActionRecursively(root, qx::MoveBy::create(0.2f, Vec2(5.f, 7.f)));
    advanceSeconds(0.25);
    EXPECT_EQ(root->getPosition(), Vec2(5.f, 7.f));
    EXPECT_EQ(child->getPosition(), Vec2(15.f, 7.f));
    EXPECT_EQ(grandchild->getPosition(), Vec2(5.f, 7.f));

    // A fade reaches the nodes that have an opacity.
    Tools::runActionRecursively(root, qx::FadeOut::create(0.2f));
    // The counts are taken before the clock moves, so a 0 means that the plain node was never
    // given the fade, not that the fade has finished.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.25);
    EXPECT_EQ(grandchild->getOpacity(), 0);

    Tools::runActionRecursively(root, nullptr);
    EXPECT_TRUE(logged("Tools::runActionRecursively - no action"));
    // No node to start from is accepted too. There is nothing to compare afterwards; the call only
    // has to return.
    Tools::runActionRecursively(nullptr, qx::MoveBy::create(0.2f, Vec2(5.f, 7.f)));
}

TEST_F(NodeActionsTest, TaggedNodesAreFoundDirectChildFirst) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* deep = Node::create();
    Node* direct = Node::create();
    deep->setTag(7);
    direct->setTag(7);
    first->addChild(deep);
    root->addChild(first);
    // The branch holding the deep node is added before the direct child with the same tag, so a
    // plain depth-first walk would meet the deep one first. The expected answer requires all
    // direct children to be checked before descending.
    root->addChild(direct);
    Node* deeper = Node::create();
    deeper->setTag(9);
    deep->addChild(deeper);

    EXPECT_EQ(Tools::getChildByTagRecursive(7, root), direct);
    EXPECT_EQ(Tools::getChildByTagRecursive(9, root), deeper);
    EXPECT_EQ(Tools::getChildByTagRecursive(7, first), deep);
    // Both a tag that no node carries and an absent root give null, so callers have to check the
    // result.
    EXPECT_EQ(Tools::getChildByTagRecursive(11, root), nullptr);
    EXPECT_EQ(Tools::getChildByTagRecursive(7, nullptr), nullptr);
}

}  // namespace
