// The reel symbol: its picture (the machine's own, the shared one of its kind, a placeholder for art that is
// missing), the reference the caller gets, the per-frame push of position, anchor and visibility and the
// free modes that read them back, the pulse of a winning symbol on the deterministic clock, and the copies.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "base/AutoreleasePool.h"
#include "data/SymbolType.h"
#include "net/DownloadManager.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/GameTest.h"
#include "support/PackageWithoutPictures.h"
#include "tools/Tools.h"

namespace {

using qx::Vec2;

class SymbolSpriteTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "casino";
    }
    void TearDown() override {
        for (SymbolSprite* symbol : _owned) symbol->release();
        _owned.clear();
        _records.clear();
        GameTest::TearDown();
    }

    SymbolInfo* record(SYMBOL_TYPE type, const std::string& name, int animationFrames = 0) {
        SymbolInfo* info = SymbolInfo::create();
        info->setNType(type);
        info->setSzName(name);
        info->setNAnimationNum(animationFrames);
        _records.emplace_back(info);
        return info;
    }
    // A symbol released by the fixture.
    SymbolSprite* symbol(SymbolInfo* info) {
        SymbolSprite* made = SymbolSprite::create(info);
        if (made) _owned.push_back(made);
        return made;
    }
    // A real picture of that size in the machine's downloaded folder (casino needs package 3).
    void writeOwnImage(const std::string& name, int width, int height) {
        const std::string folder = writablePath() + "themeAssetshd/casino/3/";
        qx::FileUtils::getInstance()->createDirectory(folder);
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithSize(width, height));
        ASSERT_TRUE(image->saveToFile(folder + name + "_casino-hd.png"));
        image->release();
        // As the unpack that puts a package in place.
        DownloadManager::notePackagesChanged();
    }
    // As the deletion of a package.
    static void removeOwnImage(const std::string& path) {
        std::remove(path.c_str());
        DownloadManager::notePackagesChanged();
    }

    std::vector<qx::RefPtr<SymbolInfo>> _records;
    std::vector<SymbolSprite*> _owned;
};

TEST_F(SymbolSpriteTest, PictureOfEachKind) {
    struct FileCase {
        SYMBOL_TYPE type;
        const char* name;
        std::string expected;
    };
    writeOwnImage("item_02", 140, 130);
    const std::vector<FileCase> cases = {
        {NORMAL_SYMBOL1, "item_01", "Symbols/normal/item_01-hd.png"},
        {WILD_SYMBOL, "wild", "Symbols/wild/wild-hd.png"},
        {SCATTER_SYMBOL, "scatter", "Symbols/scatter/scatter-hd.png"},
        {BONUS_SYMBOL, "bonus", "Symbols/bonus/bonus-hd.png"},
        {JACKPOT_SYMBOL, "jackpot", "Symbols/jackpot/jackpot-hd.png"},
        // The mystery box has one picture whatever its name.
        {MYSTERYBOX_SYMBOL, "item_mystery", "Symbol/mysterybox/mysterybox-hd.png"},
        // The machine's own picture.
        {NORMAL_SYMBOL2, "item_02", writablePath() + "themeAssetshd/casino/3/item_02_casino-hd.png"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(record(c.type, c.name)), c.expected);
    }

    // The machine's own picture is loaded with its size.
    SymbolSprite* own = symbol(record(NORMAL_SYMBOL2, "item_02"));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isPlaceholderImage());
    EXPECT_EQ(own->getImageWidth(), 140);
    EXPECT_EQ(own->getImageHeight(), 130);
    EXPECT_FALSE(logged("a placeholder stands in"));
}

// The picture files found are kept while the machine's folder stays as it was: one that long has, as one a
// package filled in the last seconds (each looked at again), gives a picture that arrives or goes at once,
// within a picture batch after it.
TEST_F(SymbolSpriteTest, APictureArrivingInOrLeavingTheMachinesFolderIsSeenByTheNextLookup) {
    const std::string folder = writablePath() + "themeAssetshd/casino/3/";
    const std::string own = folder + "item_02_casino-hd.png";
    const std::string shared = "Symbols/normal/item_02-hd.png";
    SymbolInfo* info = record(NORMAL_SYMBOL2, "item_02");
    auto ageFolder = [&] {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    };
    EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), shared);
    for (bool aged : {false, true}) {
        SCOPED_TRACE(aged ? "a folder still for a minute" : "a folder just written");
        writeOwnImage("item_02", 140, 130);
        if (aged) ageFolder();
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), own);
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), own);
        {
            SymbolSprite::PictureBatch batch;
            EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), own);
            ASSERT_EQ(std::remove(own.c_str()), 0);
            DownloadManager::notePackagesChanged();
            EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), own) << "a batch looks at the folder once";
        }
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(info), shared);
        // Another symbol's picture arriving beside it is seen too.
        if (aged) ageFolder();
        SymbolInfo* other = record(NORMAL_SYMBOL3, "item_03");
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(other), "Symbols/normal/item_03-hd.png");
        writeOwnImage("item_03", 140, 130);
        EXPECT_EQ(SymbolSprite::imageFileForSymbol(other), folder + "item_03_casino-hd.png");
        ASSERT_EQ(std::remove((folder + "item_03_casino-hd.png").c_str()), 0);
        DownloadManager::notePackagesChanged();
    }
}

// A record's picture found once is taken again without a lookup by name, but only while that lookup would give
// the same one: after each change below the next symbol made or reused shows what the texture cache holds now
// for the record's file, never the picture kept from before.
TEST_F(SymbolSpriteTest, AKeptPictureGivesWayToWhatTheLookupFindsNow) {
    const std::string own = writablePath() + "themeAssetshd/casino/3/item_02_casino-hd.png";
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    struct Case {
        const char* change;
        std::function<void(SymbolInfo*)> make;
    };
    const std::vector<Case> cases = {
        {"its texture taken out of the cache",
         [&](SymbolInfo* info) { cache->removeTextureForKey(SymbolSprite::imageFileForSymbol(info)); }},
        {"the record renamed", [](SymbolInfo* info) { info->setSzName("item_03"); }},
        {"the record's own picture arrived in the machine's folder",
         [this](SymbolInfo*) { writeOwnImage("item_02", 140, 130); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SymbolInfo* info = record(NORMAL_SYMBOL2, "item_02");
        SymbolSprite* reused = symbol(info);
        ASSERT_NE(reused, nullptr);
        qx::Texture2D* before = reused->getM_sprite()->getTexture();
        ASSERT_NE(symbol(info), nullptr);
        ASSERT_TRUE(reused->reuseFor(info));
        EXPECT_EQ(reused->getM_sprite()->getTexture(), before);

        c.make(info);
        qx::Texture2D* made = symbol(info)->getM_sprite()->getTexture();
        ASSERT_TRUE(reused->reuseFor(info));
        qx::Texture2D* now = cache->loadedImage(SymbolSprite::imageFileForSymbol(info));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(made, now);
        EXPECT_EQ(reused->getM_sprite()->getTexture(), now);
        EXPECT_NE(now, before);
        removeOwnImage(own);
    }
}

TEST_F(SymbolSpriteTest, MissingArtGivesALoggedPlaceholderNeverNothing) {
    qxtest::usePackageWithoutPictures(writablePath());
    SymbolSprite* missing = symbol(record(NORMAL_SYMBOL3, "item_03"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(
        logged("SymbolSprite::initClass - no image Symbols/normal/item_03-hd.png for symbol item_03, "
               "a placeholder stands in"));
    EXPECT_TRUE(missing->isPlaceholderImage());
    ASSERT_NE(missing->getM_sprite(), nullptr);
    EXPECT_EQ(missing->getImageWidth(), 150);
    EXPECT_EQ(missing->getImageHeight(), 150);
    EXPECT_EQ(missing->getSprite(), missing->getM_sprite());

    // Two symbols of the same missing picture share one stand-in texture, and the second says nothing.
    SymbolSprite* again = symbol(record(NORMAL_SYMBOL3, "item_03"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPlaceholderImage());
    EXPECT_EQ(again->getM_sprite()->getTexture(), missing->getM_sprite()->getTexture());
    EXPECT_EQ(logCount("no image Symbols/normal/item_03-hd.png"), 1u);
    EXPECT_FALSE(logged("cannot load"));

    // A picture the package lists without its file (placeholder mode) is the engine's own placeholder.
    qx::FileUtils::getInstance()->setPlaceholderMode(true);
    qx::PackageManifest::getInstance()->addImage("Symbols/wild/wild-hd.png", 152, 148);
    SymbolSprite* listed = symbol(record(WILD_SYMBOL, "wild"));
    qx::PackageManifest::getInstance()->removeAddedImages();
    qx::FileUtils::getInstance()->setPlaceholderMode(false);
    ASSERT_NE(listed, nullptr);
    EXPECT_FALSE(listed->isPlaceholderImage());
    EXPECT_EQ(listed->getImageWidth(), 152);
    EXPECT_EQ(listed->getImageHeight(), 148);

    // Only a missing record gives nothing.
    EXPECT_EQ(SymbolSprite::create(nullptr), nullptr);
    EXPECT_TRUE(logged("SymbolSprite::initClass - no symbol record"));
}

TEST_F(SymbolSpriteTest, StartValuesAndTheCallersReference) {
    SymbolInfo* info = record(NORMAL_SYMBOL1, "item_01", 4);
    SymbolSprite* s = symbol(info);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSymbolInfo(), info);
    EXPECT_EQ(s->getM_pt(), Vec2(0.f, 0.f));
    EXPECT_EQ(s->getM_anchorPt(), Vec2(0.f, 0.f));
    EXPECT_EQ(s->getM_nIdx(), 0);
    EXPECT_FALSE(s->getM_fVisible());
    EXPECT_FALSE(s->getM_fAnimation());
    EXPECT_TRUE(s->hasAnimation());
    EXPECT_FALSE(s->isSymbolPositionFree());
    EXPECT_FALSE(s->isVisibilityFree());
    EXPECT_EQ(s->getM_sprite()->getParent(), nullptr);  // the stage adds the picture
    s->setFrameIdx(3);
    EXPECT_EQ(s->getM_nIdx(), 3);

    // After the frame's pool has drained the caller still holds its one reference.
    qx::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(s->getReferenceCount(), 1u);
}

TEST_F(SymbolSpriteTest, DrawPushesThePlaceUnlessItIsFree) {
    qx::Scene* scene = runScene();
    SymbolSprite* s = symbol(record(NORMAL_SYMBOL1, "item_01"));
    ASSERT_NE(s, nullptr);
    qx::Sprite* image = s->getM_sprite();
    scene->addChild(image, 2);

    // A new symbol stays hidden until the stage shows it.
    s->draw();
    EXPECT_FALSE(image->isVisible());
    s->setM_pt(Vec2(300.f, 420.f));
    s->setM_anchorPt(Vec2(0.5f, 0.5f));
    s->setM_fVisible(true);
    s->draw();
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->getPosition(), Vec2(300.f, 420.f));
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Without the free mode an action's move is undone by the next draw.
    image->runAction(qx::MoveBy::create(0.5f, Vec2(0.f, -100.f)));
    advanceSeconds(0.25);
    s->draw();
    EXPECT_EQ(image->getPosition(), Vec2(300.f, 420.f));

    // In the free mode the picture's own position flows back into m_pt.
    s->setIsSymbolPositionFree(true);
    advanceSeconds(0.5);
    s->draw();
    EXPECT_LT(s->getM_pt().y, 420.f);
    EXPECT_EQ(s->getM_pt(), image->getPosition());

    // Visibility set elsewhere is read back the same way.
    s->setIsVisibilityFree(true);
    image->setVisible(false);
    s->draw();
    EXPECT_FALSE(s->getM_fVisible());
    s->setIsVisibilityFree(false);
    s->setM_fVisible(true);
    s->draw();
    EXPECT_TRUE(image->isVisible());
}

TEST_F(SymbolSpriteTest, PulseRunsOnTheClockAndStops) {
    qx::Scene* scene = runScene();
    SymbolSprite* s = symbol(record(WILD_SYMBOL, "wild", 12));
    ASSERT_NE(s, nullptr);
    qx::Sprite* image = s->getM_sprite();
    scene->addChild(image, 2);

    s->dispAnimation();
    s->dispAnimation();  // once only
    EXPECT_TRUE(s->getM_fAnimation());
    EXPECT_EQ(image->getNumberOfRunningActions(), 1u);

    struct Sample {
        double at;  // seconds since the start
        float low;
        float high;
    };
    // Up to 1.2 over 0.8 s (eased in and out: halfway at 0.4 s), back to 1.0 over 0.5 s, forever.
    const std::vector<Sample> samples = {
        {0.2, 1.0f, 1.06f},   {0.4, 1.09f, 1.11f}, {0.8, 1.19f, 1.2001f}, {1.05, 1.09f, 1.11f},
        {1.3, 0.999f, 1.01f}, {1.7, 1.09f, 1.11f}, {2.1, 1.19f, 1.2001f},
    };
    double now = 0.0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        advanceSeconds(sample.at - now);
        now = sample.at;
        EXPECT_GE(image->getScale(), sample.low);
        EXPECT_LE(image->getScale(), sample.high);
    }

    s->stopAnimation();
    EXPECT_FALSE(s->getM_fAnimation());
    EXPECT_FLOAT_EQ(image->getScale(), 1.f);
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(image->getScale(), 1.f);
}

TEST_F(SymbolSpriteTest, NoPulseWithoutFramesOrWhenSwitchedOff) {
    qx::Scene* scene = runScene();
    SymbolSprite* still = symbol(record(NORMAL_SYMBOL4, "item_04", 0));
    scene->addChild(still->getM_sprite());
    still->setM_fAnimation(true);
    still->dispAnimation();
    EXPECT_FALSE(still->getM_fAnimation());
    EXPECT_EQ(still->getM_sprite()->getNumberOfRunningActions(), 0u);

    SymbolSprite* off = symbol(record(NORMAL_SYMBOL5, "item_05", 8));
    scene->addChild(off->getM_sprite());
    off->setHasAnimation(false);
    off->dispAnimation();
    EXPECT_FALSE(off->getM_fAnimation());
    advanceSeconds(0.4);
    EXPECT_FLOAT_EQ(off->getM_sprite()->getScale(), 1.f);
}

TEST_F(SymbolSpriteTest, RectsOpacityAndPicture) {
    qx::Scene* scene = runScene();
    SymbolSprite* s = symbol(record(NORMAL_SYMBOL1, "item_01"));
    s->setM_pt(Vec2(100.f, 300.f));
    EXPECT_EQ(s->getRect(), qx::Rect(100.f, 150.f, 150.f, 150.f));

    // The picture's box in its parent's space.
    qx::Node* reels = qx::Node::create();
    reels->setPosition(Vec2(50.f, 20.f));
    scene->addChild(reels);
    reels->addChild(s->getM_sprite());
    s->getM_sprite()->setPosition(Vec2(80.f, 90.f));
    EXPECT_EQ(s->getSymbolRect(), qx::Rect(30.f, 70.f, 150.f, 150.f));

    s->setOpacity(128);
    EXPECT_EQ(s->getM_sprite()->getOpacity(), 128);
    EXPECT_EQ(s->getOpacity(), 255);

    // Another picture: the old one is let go, the new one kept.
    qx::Sprite* picture = qx::Sprite::create();
    qx::Sprite* old = s->getM_sprite();
    old->retain();
    const unsigned int oldCount = old->getReferenceCount();
    s->setM_sprite(picture);
    EXPECT_EQ(old->getReferenceCount(), oldCount - 1);
    EXPECT_EQ(s->getM_sprite(), picture);
    old->removeFromParent();
    old->release();
}

TEST_F(SymbolSpriteTest, DuplicateAndDestroy) {
    qx::Scene* scene = runScene();
    SymbolSprite* s = symbol(record(SCATTER_SYMBOL, "scatter", 6));
    scene->addChild(s->getM_sprite(), 2);
    s->getM_sprite()->setPosition(Vec2(11.f, 22.f));
    s->getM_sprite()->setZOrder(7);
    s->setPosition(Vec2(5.f, 6.f));
    s->setTag(42);
    s->setZOrder(3);
    s->setM_pt(Vec2(300.f, 200.f));
    s->setM_anchorPt(Vec2(0.5f, 0.5f));
    s->setM_fVisible(true);

    SymbolSprite* copy = s->duplicateSymbol();
    ASSERT_NE(copy, nullptr);
    _owned.push_back(copy);
    EXPECT_EQ(copy->getSymbolInfo(), s->getSymbolInfo());
    EXPECT_EQ(copy->getM_sprite()->getPosition(), Vec2(11.f, 22.f));
    EXPECT_EQ(copy->getM_sprite()->getZOrder(), 7);
    EXPECT_EQ(copy->getM_sprite()->getParent(), nullptr);
    EXPECT_EQ(copy->getPosition(), Vec2(5.f, 6.f));
    EXPECT_EQ(copy->getTag(), 42);
    EXPECT_EQ(copy->getZOrder(), 3);
    EXPECT_EQ(copy->getM_pt(), Vec2(300.f, 200.f));
    EXPECT_EQ(copy->getM_anchorPt(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(copy->getM_fVisible());
    EXPECT_NE(copy->getM_sprite(), s->getM_sprite());

    // Destroying a symbol takes its picture off the screen.
    qx::AutoreleasePool::getInstance()->clear();
    const size_t children = scene->getChildrenCount();
    _owned.erase(_owned.begin());
    s->release();
    EXPECT_EQ(scene->getChildrenCount(), children - 1);
}

}  // namespace
