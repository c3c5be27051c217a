// The pictures a spin's start shows in its own frame are decoded when the machine shows, beside its spin-end
// popups': the haunted house's ghost, the tall wilds, the re-spins' popups and huge symbol, the shuffle's button,
// the board machine's decoy and mystery box and the flying sack. Those frames then find them in the cache instead of
// decoding them there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "machines/hosts/HauntedHouseStage.h"
#include "machines/hosts/WeldingSymbolStage.h"
#include "machines/reels/ReSpinMachine.h"
#include "machines/reels/ShuffleStage.h"
#include "machines/reels/TallWildsStage.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

enum class Kind { kHaunted, kTallWilds, kReSpins, kBoard, kEaster, kWelding, kShuffle, kPlain };

class SpinStartPicturesTest : public stagetest::StageFixture {
protected:
    // Lets the decode workers finish, then the texture cache let go of every picture no node holds: what the
    // machine keeps decoded is what is left loaded.
    void letGoOfWhatNoNodeHolds() {
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        textures->waitForAsyncLoads();
        textures->setByteLimit(1);
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    }
    BaseStage* openKind(Kind kind, const std::string& tag) {
        switch (kind) {
            case Kind::kHaunted:
                return openAs<HauntedHouseStage>(tag);
            case Kind::kTallWilds:
                return openAs<TallWildsStage>(tag);
            case Kind::kReSpins:
                return openAs<ReSpinMachine>(tag);
            case Kind::kBoard:
                return openAs<GameBoardWithoutCollectionStage>(tag);
            case Kind::kEaster:
                return openAs<GameBoardStage>(tag);
            case Kind::kWelding:
                return openAs<WeldingSymbolStage>(tag);
            case Kind::kShuffle:
                return openAs<ShuffleStage>(tag);
            default:
                return open(tag);
        }
    }
};

TEST_F(SpinStartPicturesTest, AMachineHasThePicturesItsSpinsStartWithDecodedWhenItShows) {
    struct Case {
        const char* tag;
        Kind kind;
        std::vector<std::string> stagePictures;  // the machine's own, named as its folder names them
        std::vector<std::string> sharedPictures;
    };
    const Case cases[] = {
        {"haunted", Kind::kHaunted, {"ghost_Spread", "ghost_Body", "ghost_Head", "ghost_Hands"}, {}},
        {"new_orleans", Kind::kTallWilds, {"tall_wild_1"}, {}},
        {"street_racer", Kind::kReSpins, {"popup_respins_awarded", "popup_respins_last", "item_01_0", "item_02_0"}, {}},
        {"fairytale", Kind::kShuffle, {"btn_shuffle_static", "btn_shuffle_bg"}, {}},
        {"golden_bat", Kind::kBoard, {"roll_symbol", "mysterybox"}, {}},
        {"casino",
         Kind::kPlain,
         {},
         {"Others/FlyingSack/moneybag", "Others/FlyingSack/moneybag-leftwing", "Others/FlyingSack/moneybag-rightwing"}},
    };
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        close();
        textures->removeUnusedTextures();
        std::vector<std::string> names;
        g_sCurrentTheme = c.tag;
        for (const std::string& name : c.stagePictures) {
            // The machine's art as a download leaves it: a picture where the name leads.
            names.push_back(Tools::imageNameByStage(name));
            std::filesystem::create_directories(std::filesystem::path(names.back()).parent_path());
            std::filesystem::copy_file(qxtest::sourceDir() + "/data/Images/Big/Others/FlyingSack/moneybag-leftwing.png",
                                       names.back(), std::filesystem::copy_options::overwrite_existing);
        }
        for (const std::string& name : c.sharedPictures) names.push_back(Tools::imageNameForName(name));
        for (const std::string& name : names) ASSERT_EQ(textures->textureForKey(name), nullptr) << name;
        ASSERT_NE(openKind(c.kind, c.tag), nullptr);
        textures->waitForAsyncLoads();
        advance();
        for (const std::string& name : names) EXPECT_NE(textures->textureForKey(name), nullptr) << name;
    }
}

// What a board's roll and move, and a burst wave's jokers, show from one frame to the next stays decoded while
// the machine is open, through the cache's bound: the die's faces, the pawn's walk and stills in every
// direction, the jokers' drop and arrows.
TEST_F(SpinStartPicturesTest, ARollAMoveAndAJokerWaveFindTheirPicturesKeptWhileTheMachineIsOpen) {
    struct Case {
        const char* tag;
        Kind kind;
    };
    const Case cases[] = {{"golden_bat", Kind::kBoard}, {"easter", Kind::kEaster}, {"reel_sweet", Kind::kWelding}};
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        close();
        textures->removeUnusedTextures();
        qxtest::installThemePackage(c.tag);
        BaseStage* stage = openKind(c.kind, c.tag);
        ASSERT_NE(stage, nullptr);
        auto* board = dynamic_cast<GameBoardWithoutCollectionStage*>(stage);
        const std::vector<std::string> names =
            board ? board->rollAndMovePictures() : WeldingSymbolStage::jokerPictures();
        letGoOfWhatNoNodeHolds();
        size_t present = 0;
        for (const std::string& name : names) {
            // The package lacks some a theme names (the bat flies one way only, the welding flash is a frame set).
            if (!qx::FileUtils::getInstance()->isFileExist(name)) continue;
            ++present;
            EXPECT_NE(textures->textureForKey(name), nullptr) << name;
        }
        EXPECT_GE(present, 2u);
    }
}

// The speed buttons' looks, the jackpot header's and the spin options' states are swapped in the frame of a tap or
// a bet's change, back and forth: they are decoded when the machine shows and kept while it is open.
TEST_F(SpinStartPicturesTest, TheFramesSwappedLooksStayDecodedWhileTheMachineIsOpen) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    letGoOfWhatNoNodeHolds();
    const std::vector<std::string> looks = stage->frameSwapPictures();
    ASSERT_EQ(looks.size(), 11u);
    for (const std::string& name : looks) {
        ASSERT_TRUE(qx::FileUtils::getInstance()->isFileExist(name)) << name;
        EXPECT_NE(textures->textureForKey(qx::FileUtils::getInstance()->fullPathForFilename(name)), nullptr) << name;
    }
}

}  // namespace
