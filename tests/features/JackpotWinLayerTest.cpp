// The jackpot win screen in both forms: the default one while the feature package is missing (the amount with
// thousands commas, two buttons that close once through the stage), the featured show once it is downloaded
// (the count-up in 199 steps with the coin sound on every tenth, a collect that skips the count and one that
// closes), whole amounts above 2^24, and the close without a responder under a parent that is no stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SceneQuery.h"
#include "base/Ref.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

// Counts the calls of the screen's responder.
class Responder : public qx::Ref {
public:
    // Registered through callfunc_selector, which needs a method of a qx::Ref. It only counts and
    // never removes the screen, so the tests can see that a second collect is not reported again.
    void onClosed() { ++closes; }
    int closes = 0;
};

// The feature package on disk decides which form a new screen takes. A test starts with the
// default form and gets the featured one after installPackage.
class JackpotWinLayerTest : public stagetest::StageFixture {
protected:
    void TearDown() override {
        // The folder outlives the test's objects, so it has to go here, or the next test that
        // expects the default form would get the featured one.
        removePackage();
        StageFixture::TearDown();
    }

    // The feature package as its download leaves it: its pictures in its folder of the writable path.
    void installPackage() {
        const fs::path folder = Tools::getAssetsPathByFeature(JackpotWinLayer::kFeatureTag);
        // A relative path would put the copies below the working directory. A failed assertion
        // leaves only this helper, with _installed still empty, so removePackage then deletes
        // nothing.
        ASSERT_TRUE(folder.is_absolute()) << folder;
        fs::create_directories(folder);
        const fs::path pictures = fs::path(QX_SOURCE_DIR) / "data/Images/Big/Feature/Jackpot_win_experience";
        for (const fs::directory_entry& entry : fs::directory_iterator(pictures)) {
            // Without overwrite_existing, copy_file throws when the target exists, for instance in
            // a folder left by an interrupted run.
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
        _installed = folder;
    }
    // Does nothing if no package was installed. The error_code overload keeps a failed delete from
    // throwing out of TearDown, and clearing the path makes a second call harmless.
    void removePackage() {
        if (_installed.empty()) return;
        std::error_code error;
        fs::remove_all(_installed, error);
        _installed.clear();
    }

    // Counts effect plays whose path matches exactly; other kinds of audio event are skipped, even
    // with the same path.
    size_t played(const std::string& path) const {
        size_t n = 0;
        for (const qx::AudioEvent& e : audioRecord()) n += e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path == path;
        return n;
    }
    static std::string featureSound(const char* name) {
        // Plain concatenation adds no separator, so the feature path has to end with one for the
        // result to match a recorded path.
        return Tools::getAssetsPathByFeature(JackpotWinLayer::kFeatureTag) + name;
    }

    // A featured screen on the running scene with a responder.
    JackpotWinLayer* showFeatured(double win, Responder& responder) {
        // The package goes in before the layer is created, since the form is settled by then:
        // hasDefaultLayout answers right after create. A null layer is returned for the caller to
        // assert on.
        installPackage();
        JackpotWinLayer* layer = JackpotWinLayer::createWithWinningSum(win);
        if (!layer) return nullptr;
        layer->registerResponder(&responder, callfunc_selector(Responder::onClosed));
        scene()->addChild(layer);
        return layer;
    }

private:
    // The folder this test created, empty when there is none; it tells removePackage what to
    // delete.
    fs::path _installed;
};

// The pictures the screen declares are the ones it makes sprites of, in either form: with them decoded, building
// it decodes on the game thread only its amount's font.
TEST_F(JackpotWinLayerTest, BuiltAfterItsPicturesAreInItDecodesOnlyItsFont) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The default form comes first because an installed package stays until TearDown.
    for (bool featured : {false, true}) {
        SCOPED_TRACE(featured ? "featured" : "default");
        if (featured) installPackage();
        cache->preloadImages(JackpotWinLayer::pictures());
        cache->waitForAsyncLoads();
        advance();
        // Read after the wait and one more frame, so that decodes made up to here are not charged
        // to the screen built next.
        const uint64_t before = cache->decodesInPlace();
        JackpotWinLayer* layer = JackpotWinLayer::createWithWinningSum(1000.0);
        ASSERT_NE(layer, nullptr);
        EXPECT_LE(cache->decodesInPlace() - before, 1u) << "the last: " << cache->lastDecodedInPlace();
        // The last decoded name says something about this screen only if the counter moved;
        // otherwise it would be left from an earlier decode. No decode at all is accepted too.
        if (cache->decodesInPlace() != before) {
            EXPECT_NE(cache->lastDecodedInPlace().find("font"), std::string::npos) << cache->lastDecodedInPlace();
        }
    }
}

TEST_F(JackpotWinLayerTest, WithoutThePackageTheDefaultFormShowsTheWholeAmount) {
    struct Case {
        double win;
        const char* shown;
    };
    // A float would show 72,829,920 for the second.
    const Case cases[] = {{1234567.0, "1,234,567"}, {72829923.0, "72,829,923"}, {16777217.0, "16,777,217"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The layer gets no parent in this test, so the RefPtr is what keeps it alive through the
        // checks.
        qx::RefPtr<JackpotWinLayer> layer(JackpotWinLayer::createWithWinningSum(0.0));
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->hasDefaultLayout());
        ASSERT_NE(layer->getWinLabel(), nullptr);
        EXPECT_EQ(layer->getWinLabel()->getString(), "0") << "the amount shows once the opener sets it";
        layer->setLabel(c.win);
        // The third amount is 2^24 + 1, the first whole number a float cannot hold: it would show
        // as 16,777,216. The first amount fits a float and checks only the commas.
        EXPECT_EQ(layer->getWinLabel()->getString(), c.shown);
        EXPECT_DOUBLE_EQ(layer->getWinningSum(), c.win);
        EXPECT_FLOAT_EQ(layer->getPositionX(), Tools::getLeftMargin());
        EXPECT_NE(layer->getFacebookItem(), nullptr);
        EXPECT_NE(layer->getCloseItem(), nullptr);
        // The scripted player's `dismiss JackpotWinLayer` presses the first button: one that closes.
        EXPECT_EQ(host::SceneQuery::findButton(layer.get()), layer->getFacebookItem());
        // The coin box belongs to the featured form, so finding its tag here would mean that parts
        // of both forms were built.
        EXPECT_EQ(layer->getChildByTag(JackpotWinLayer::kCoinBoxTag), nullptr);
    }
    EXPECT_GE(played("Sound/AllSound/jackpotwin.mp3"), 1u);
}

TEST_F(JackpotWinLayerTest, TheDefaultFormClosesOnceThroughItsStage) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    for (bool facebook : {true, false}) {
        SCOPED_TRACE(facebook ? "the second button" : "the close button");
        // Each pass needs a new screen, because the tap of the pass before has removed the old one
        // from the stage.
        stage->dispJackLayer();
        auto* shown = dynamic_cast<JackpotWinLayer*>(stage->returnJackLayer());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->hasDefaultLayout());
        advanceSeconds(0.2);
        // Closing takes the layer off its stage, which may drop the last reference. This one lets
        // the checks and the further onClose calls below use it.
        qx::RefPtr<JackpotWinLayer> keep(shown);
        tapCentreOf(facebook ? shown->getFacebookItem() : shown->getCloseItem());
        EXPECT_TRUE(shown->isClosed());
        EXPECT_EQ(stage->returnJackLayer(), nullptr);
        EXPECT_EQ(shown->getParent(), nullptr);
        // The log also holds the closes of earlier passes, so the count is taken after the tap and
        // compared, instead of being expected to be 1.
        const size_t closes = logCount("JackpotWinLayer::onClose - closing");
        shown->onClose(nullptr);
        shown->onClose(nullptr);
        EXPECT_EQ(logCount("JackpotWinLayer::onClose - closing"), closes) << "it closes once";
        // The stage logs this when it is asked to remove a screen it does not have, so zero shows
        // that the repeated onClose calls never reached it.
        EXPECT_EQ(logCount("BaseStage::removeJackWinLayer - no jackpot screen is shown"), 0u);
    }
}

TEST_F(JackpotWinLayerTest, WithoutAResponderOnlyASlotStageIsAskedToRemoveIt) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    // The stage shows a jackpot of its own: a screen under another parent must not take it away.
    stage->dispJackLayer();
    qx::Node* stageLayer = stage->returnJackLayer();
    ASSERT_NE(stageLayer, nullptr);

    // A plain node stands in for a parent that is not a stage. The stray screen has no responder
    // registered either, so onClose has nobody to ask and must detach the layer itself.
    qx::Node* holder = qx::Node::create();
    scene()->addChild(holder);
    JackpotWinLayer* stray = JackpotWinLayer::createWithWinningSum(10.0);
    ASSERT_NE(stray, nullptr);
    holder->addChild(stray);
    qx::RefPtr<JackpotWinLayer> keep(stray);
    stray->onClose(nullptr);
    EXPECT_EQ(stage->returnJackLayer(), stageLayer) << "the stage's own screen stays";
    EXPECT_EQ(stray->getParent(), nullptr) << "no orphan blocker stays on screen";
    EXPECT_EQ(logCount("JackpotWinLayer::onClose - no responder and the parent is not a slot stage"), 1u);
    // The stage's own screen was meant to survive the stray's close, so it is taken down here.
    stage->removeJackWinLayer();
}

TEST_F(JackpotWinLayerTest, TheFeaturedShowCountsUpIn199StepsWithNineteenCoinSounds) {
    Responder responder;
    JackpotWinLayer* layer = showFeatured(1234567.0, responder);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->hasDefaultLayout());
    for (int tag : {JackpotWinLayer::kCurtainTag, JackpotWinLayer::kBackgroundTag, JackpotWinLayer::kShineTag,
                    JackpotWinLayer::kPileBackTag, JackpotWinLayer::kPileFrontTag, JackpotWinLayer::kJackpotTitleTag,
                    JackpotWinLayer::kWinTitleTag, JackpotWinLayer::kCoinBoxTag, JackpotWinLayer::kCollectMenuTag}) {
        EXPECT_NE(layer->getChildByTag(tag), nullptr) << tag;
    }
    qx::Node* box = layer->getChildByTag(JackpotWinLayer::kCoinBoxTag);
    ASSERT_NE(box, nullptr);
    // The amount is a child of the coin box, not of the layer, so its tag has to be looked up in
    // the box.
    EXPECT_EQ(box->getChildByTag(JackpotWinLayer::kWinLabelTag), layer->getWinLabel());
    ASSERT_NE(layer->getCollectItem(), nullptr);
    EXPECT_FLOAT_EQ(layer->getCollectItem()->getScale(), 0.f) << "the button comes in with the second phase";
    EXPECT_EQ(host::SceneQuery::findButton(layer), layer->getCollectItem()) << "what `dismiss` presses";
    EXPECT_EQ(played(featureSound("jackpot_win_experience_bg_music.mp3")), 1u);
    EXPECT_EQ(logCount("JackpotWinLayer::initLoadFeaturedJackpot - no font"), 0u) << "the package's own font";

    advanceSeconds(1.0);
    EXPECT_EQ(layer->getCountTicks(), 0) << "no count before the second phase";
    // The second phase starts between one and two seconds after the screen is shown; by two
    // seconds the count is running but not done. The later tests wait two seconds for the same
    // reason.
    advanceSeconds(1.0);
    EXPECT_GT(layer->getCountTicks(), 0);
    EXPECT_FALSE(layer->isCountFinished());
    advanceSeconds(6.0);
    EXPECT_TRUE(layer->isCountFinished());
    EXPECT_EQ(layer->getCountTicks(), JackpotWinLayer::kCountSteps);
    // The sound falls on steps 10, 20 and so on up to 190, which makes 19; a twentieth would need
    // step 200, and the count ends at 199.
    EXPECT_EQ(played(featureSound("coin_addition_once.mp3")), 19u);
    EXPECT_EQ(layer->getWinLabel()->getString(), "1,234,567");
    EXPECT_DOUBLE_EQ(layer->getCountedValue(), 1234567.0);
    // The label may take 54% of the box's width, with half a unit for rounding: in a box 500 wide,
    // at most 270.5 after scaling.
    EXPECT_LE(layer->getWinLabel()->getContentSize().width * layer->getWinLabel()->getScale(),
              0.54f * box->getContentSize().width + 0.5f)
        << "the amount fits the coin box";
    EXPECT_FLOAT_EQ(layer->getCollectItem()->getScale(), 1.f);
    EXPECT_EQ(responder.closes, 0);

    // The count has ended: the first collect closes, once.
    tapCentreOf(layer->getCollectItem());
    EXPECT_EQ(responder.closes, 1);
    // The button is still there, as the responder left the screen up. Neither a second tap nor a
    // direct call may report another close.
    tapCentreOf(layer->getCollectItem());
    layer->removeJackpotWinExperience(nullptr);
    EXPECT_EQ(responder.closes, 1);
    EXPECT_EQ(layer->getParent(), scene()) << "the responder removes it, the screen never does";
    // The responder lives on the test's stack, so the screen that points to it leaves the scene
    // before the test returns.
    layer->removeFromParentAndCleanup(true);
}

TEST_F(JackpotWinLayerTest, ACollectDuringTheCountSkipsToTheAmountAndTheNextCloses) {
    Responder responder;
    // A whole amount a float cannot hold.
    JackpotWinLayer* layer = showFeatured(72829923.0, responder);
    ASSERT_NE(layer, nullptr);
    advanceSeconds(2.0);
    const int ticks = layer->getCountTicks();
    ASSERT_GT(ticks, 0);
    // These must hold before the next call: once the count has finished, the same method closes
    // the screen instead of skipping.
    ASSERT_FALSE(layer->isCountFinished());
    layer->removeJackpotWinExperience(nullptr);
    EXPECT_TRUE(layer->isSkipRequested());
    EXPECT_FALSE(layer->isCountFinished()) << "the tap only shortens the count";
    EXPECT_EQ(responder.closes, 0);

    // The skip is only a request, carried out by a following count step, so a few frames have to
    // run before the final amount shows.
    advanceSeconds(0.05);
    EXPECT_TRUE(layer->isCountFinished());
    EXPECT_EQ(layer->getWinLabel()->getString(), "72,829,923");
    EXPECT_DOUBLE_EQ(layer->getCountedValue(), 72829923.0);
    ASSERT_NE(layer->getCoinsEmitter(), nullptr);
    EXPECT_FALSE(layer->getCoinsEmitter()->isActive()) << "the coins stop with the count";
    // Skipping jumps to the amount without making up the steps left out, so this number is
    // compared with itself later and not with kCountSteps.
    const int skippedAt = layer->getCountTicks();
    advanceSeconds(6.0);
    EXPECT_EQ(layer->getCountTicks(), skippedAt) << "no further steps";
    EXPECT_EQ(layer->getWinLabel()->getString(), "72,829,923");
    EXPECT_LT(played(featureSound("coin_addition_once.mp3")), 19u);

    layer->removeJackpotWinExperience(nullptr);
    EXPECT_EQ(responder.closes, 1);
    // Two calls have been made by now, one that skipped and one that closed, and together they
    // play the button sound once.
    EXPECT_EQ(played("Sound/AllSound/button_press.mp3"), 1u);
    layer->removeJackpotWinExperience(nullptr);
    EXPECT_EQ(responder.closes, 1);
    layer->removeFromParentAndCleanup(true);
}

TEST_F(JackpotWinLayerTest, TheFeaturedTeardownTakesItsTaggedNodes) {
    Responder responder;
    qx::RefPtr<JackpotWinLayer> layer(showFeatured(500.0, responder));
    ASSERT_TRUE(layer);
    // The coin emitter is added only when the count begins, so an earlier teardown would not cover
    // it.
    advanceSeconds(2.0);
    qx::Node* box = layer->getChildByTag(JackpotWinLayer::kCoinBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->getChildByTag(JackpotWinLayer::kCoinsEmitterTag), nullptr) << "the coins join with the count";
    layer->removeSceneCache();
    // Relies on the tags being consecutive from the curtain to the collect menu; a node tagged
    // outside that range would not be checked.
    for (int tag = JackpotWinLayer::kCurtainTag; tag <= JackpotWinLayer::kCollectMenuTag; ++tag) {
        EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
    }
    // A second teardown finds none of the tagged nodes and has to cope with that, as does the
    // removal from the scene after it.
    layer->removeSceneCache();
    layer->removeFromParentAndCleanup(true);
    layer = nullptr;
}

}  // namespace

namespace {

// Its opener has the screen's pictures decoded with its amount font's page: the featured screen then decodes
// nothing on the game thread as it is built and counts.
TEST_F(JackpotWinLayerTest, AfterItsPreloadTheFeaturedScreenDecodesNothing) {
    installPackage();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Called after the package is installed, so that the preload finds the featured form's files
    // in their folder.
    JackpotWinLayer::preloadPictures();
    cache->waitForAsyncLoads();
    advance();
    const uint64_t before = cache->decodesInPlace();
    JackpotWinLayer* layer = JackpotWinLayer::createWithWinningSum(1000.0);
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    advanceSeconds(1.0);
    // Exact equality, where the test of pictures() allows one decode: this preload also brings in
    // the font's page.
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
}

}  // namespace
