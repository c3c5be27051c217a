// The letters of "scrabble": the package's word files (checked on load), the word check (longest, then leftmost),
// the prize rule in single precision, the draw (two random draws before a placed word, no "z" from the random
// letters, a letter without two words placing nothing, the bounded redraw of excluded strings), and spins on the
// machine: letters on the middle row, the firing at point 6, the payment in black diamonds 1.1 s after it and the
// host going on after 3.4 s (at once in simulation mode). Registered elsewhere it stays inert.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Node.h"
#include "platform/FileUtils.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/ScrabbleSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class ScrabbleHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static ScrabbleHost* create() { return qx::createWith(new (std::nothrow) ScrabbleHost()); }
    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_dTotalBet;
    void addToSumTotalBetForLevelProgress(double) override {}

    ScrabbleSideExperience* letters() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<ScrabbleSideExperience*>(experience)) return found;
        }
        return nullptr;
    }
};

// Every three-letter string of "a" to "y": any five letters hold a word at start 0 (no four- or five-letter one).
std::string everyThreeLetterWord() {
    std::string text;
    for (char a = 'a'; a < 'z'; ++a)
        for (char b = 'a'; b < 'z'; ++b)
            for (char c = 'a'; c < 'z'; ++c) text += std::string{a, b, c, '\n'};
    return text;
}

// A normal symbol on every cell, nothing lines up.
const std::vector<int> kLosingGrid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

class ScrabbleSideExperienceTest : public sidetest::BlackDiamondPackageFixture {
protected:
    void SetUp() override {
        BlackDiamondPackageFixture::SetUp();
        setUpPackage("scrabble");
    }

    ScrabbleHost* openHost() { return openPackageHost<ScrabbleHost>("scrabble"); }
};

TEST_F(ScrabbleSideExperienceTest, ThePackageWordFilesLoadWithTwoWordsForEveryPlacedLetter) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    ASSERT_TRUE(scrabble->isAttached());
    size_t words = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        SCOPED_TRACE(letter);
        const std::vector<std::string>& list = scrabble->getWordsOfLetter(letter);
        words += list.size();
        if (letter < 'z') {
            EXPECT_GE(list.size(), 2u) << "a placed word of every random first letter";
        }
        for (const std::string& word : list) {
            ASSERT_GE(word.size(), 3u);
            ASSERT_EQ(word[0], letter);
            ASSERT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
        }
    }
    // Debian's American English list, its lower-case words of three letters or more.
    EXPECT_GT(words, 50000u);
    const char* dictionary = "xcatx";
    EXPECT_TRUE(scrabble->isDictionaryWord(dictionary + 1, 3)) << "cat";
    EXPECT_TRUE(scrabble->isDictionaryWord("house", 5));
    EXPECT_FALSE(scrabble->isDictionaryWord("qxzqq", 5));
    EXPECT_FALSE(scrabble->getExcludedWords().empty());
    for (const std::string& word : scrabble->getExcludedWords()) {
        EXPECT_GE(word.size(), 3u);
        EXPECT_LE(word.size(), 5u) << word << " can never be a run of the five letters";
    }
    // The letters' pictures: every letter has one in the package.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string picture =
            Tools::imageNameByStageWithStage(ScrabbleSideExperience::getLetterImageName(letter), "scrabble");
        EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(picture)) << picture;
    }
    EXPECT_EQ(ScrabbleSideExperience::getLetterImageName('a'), "letter_a");
}

TEST_F(ScrabbleSideExperienceTest, WordFilesDropCarriageReturnsBlankLinesAndOtherCharacters) {
    EXPECT_EQ(ScrabbleSideExperience::getLinesFromText(""), std::vector<std::string>{});
    EXPECT_EQ(ScrabbleSideExperience::getLinesFromText("cat\ndog"), (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(ScrabbleSideExperience::getLinesFromText("cat\n\ndog\n"), (std::vector<std::string>{"cat", "", "dog"}));

    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    scrabble->loadDictionaryFromText("cat\r\ncats\r\n\r\n\nCat\ndon't\ncab\n");
    EXPECT_EQ(scrabble->getWordsOfLetter('c'), (std::vector<std::string>{"cat", "cats", "cab"}));
    EXPECT_TRUE(scrabble->checkWordMatch("ocats")) << "a carriage return would have kept cats from matching";
    EXPECT_EQ(scrabble->getMatchLength(), 4);
    scrabble->loadObsceneWordsFromText("bad\r\n\r\n");
    EXPECT_EQ(scrabble->getExcludedWords(), std::vector<std::string>{"bad"});
    EXPECT_TRUE(scrabble->checkIsObsceneWordMatch("xbadx"));
    EXPECT_FALSE(scrabble->checkIsObsceneWordMatch("xbaxd"));
}

TEST_F(ScrabbleSideExperienceTest, TheLongestWordWinsThenTheLeftmost) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    scrabble->loadDictionaryFromText("cat\ncats\ntab\n");
    struct Case {
        const char* letters;
        bool matches;
        int start;
        int length;
        int first;
        int last;
    };
    const Case cases[] = {
        {"xcatx", true, 1, 3, 6, 8}, {"ocats", true, 1, 4, 6, 9},      {"catab", true, 0, 3, 5, 7},
        {"xxtab", true, 2, 3, 7, 9}, {"xxxxx", false, -1, -1, -1, -1}, {"tacxx", false, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string letters = c.letters;
        // A fresh draw (bbbbb, no word) first: nothing is due before the check.
        RandomSource::setScriptedSequence({1});
        scrabble->drawLettersAndCheck();
        RandomSource::clearScriptedSequence();
        ASSERT_EQ(scrabble->getFirstMatchedSymbol(), -1);
        EXPECT_EQ(scrabble->checkWordMatch(letters), c.matches);
        if (!c.matches) continue;
        EXPECT_EQ(scrabble->getMatchStart(), c.start);
        EXPECT_EQ(scrabble->getMatchLength(), c.length);
        EXPECT_EQ(scrabble->getFirstMatchedSymbol(), c.first);
        EXPECT_EQ(scrabble->getLastMatchedSymbol(), c.last);
    }
}

TEST_F(ScrabbleSideExperienceTest, APrizeIsAFifthOfTheTotalBetPerLetterDoubledInFreeSpinsBeforeTruncation) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    struct Case {
        double totalBet;
        bool freeSpins;
        int length;
        int64_t prize;
    };
    const Case cases[] = {
        {1000, false, 3, 600}, {1000, false, 4, 800}, {1000, false, 5, 1000}, {1000, true, 3, 1200},
        {1000, true, 4, 1600}, {1000, true, 5, 2000}, {7, false, 4, 5},       {7, true, 4, 11},
        {7.9, false, 5, 7},    {0, false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.totalBet << (c.freeSpins ? " free " : " ") << c.length);
        host->m_dTotalBet = c.totalBet;
        host->m_bFreeSpinMode = c.freeSpins;
        EXPECT_EQ(scrabble->calculatePrizeForWord(c.length), c.prize);
    }
    host->m_bFreeSpinMode = false;
}

TEST_F(ScrabbleSideExperienceTest, TheDrawPlacesAWordOnlyAfterTwoRandomDrawsAndNeverDrawsZ) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    scrabble->loadDictionaryFromText("cab\ncat\ncats\n");
    scrabble->loadObsceneWordsFromText("");
    ASSERT_EQ(scrabble->getDrawsSincePlacedWord(), 0);
    // The chance comes first (0: a placed word if allowed), then five letters; 24 is "y", the last random letter.
    RandomSource::setScriptedSequence({0, 24, 24, 24, 24, 24});
    EXPECT_EQ(scrabble->drawLetters(), "yyyyy");
    EXPECT_FALSE(scrabble->isWordPlaced());
    EXPECT_EQ(scrabble->drawLetters(), "yyyyy") << "the second draw after registration is random too";
    EXPECT_EQ(scrabble->getDrawsSincePlacedWord(), 2);
    // The third: the chance, the letter c (2), word 1 of the list (cat; the last, cats, is never picked), append
    // (an even draw) and two letters.
    RandomSource::setScriptedSequence({3, 2, 1, 0, 0, 1});
    EXPECT_EQ(scrabble->drawLetters(), "catab");
    EXPECT_TRUE(scrabble->isWordPlaced());
    EXPECT_EQ(scrabble->getDrawsSincePlacedWord(), 0);
    // Two random draws again, then a word prepended with letters (an odd draw).
    RandomSource::setScriptedSequence({1, 0, 0, 0, 0, 0});
    scrabble->drawLetters();
    scrabble->drawLetters();
    RandomSource::setScriptedSequence({0, 2, 0, 1, 4, 5});
    EXPECT_EQ(scrabble->drawLetters(), "fecab") << "each letter goes in front of the last";
    // A letter with one word (or none) places nothing: the draw is random letters.
    scrabble->loadDictionaryFromText("cat\n");
    RandomSource::setScriptedSequence({1, 1, 1, 1, 1, 1});
    scrabble->drawLetters();
    scrabble->drawLetters();
    RandomSource::setScriptedSequence({0, 2, 7, 7, 7, 7, 7});
    EXPECT_EQ(scrabble->drawLetters(), "hhhhh");
    EXPECT_FALSE(scrabble->isWordPlaced());
    EXPECT_EQ(scrabble->getDrawsSincePlacedWord(), 3);
    // A placed five-letter word matches whole, from the first reel, and pays the total bet.
    scrabble->loadDictionaryFromText("house\nhorse\n");
    host->m_dTotalBet = 250.0;
    RandomSource::setScriptedSequence({1, 1, 1, 1, 1, 1});
    scrabble->drawLetters();
    scrabble->drawLetters();
    RandomSource::setScriptedSequence({0, 7, 0});
    const std::string placed = scrabble->drawLetters();
    EXPECT_EQ(placed, "house");
    RandomSource::clearScriptedSequence();
    ASSERT_TRUE(scrabble->checkWordMatch(placed));
    EXPECT_EQ(scrabble->getMatchStart(), 0);
    EXPECT_EQ(scrabble->getMatchLength(), 5);
    EXPECT_EQ(scrabble->getFirstMatchedSymbol(), 5);
    EXPECT_EQ(scrabble->getLastMatchedSymbol(), 9);
    EXPECT_EQ(scrabble->getPrize(), 250);
    // Live draws: no "z" ever comes from the random letters.
    RandomSource::clearScriptedSequence();
    scrabble->loadDictionaryFromText("");
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(scrabble->drawLetters().find('z'), std::string::npos);
    }
}

TEST_F(ScrabbleSideExperienceTest, AStringWithAnExcludedWordIsDrawnAgainAFewTimesAtMost) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    scrabble->loadDictionaryFromText("bad\nbee\nbed\n");
    scrabble->loadObsceneWordsFromText("bad\n");
    // The first draw spells xbadx (excluded), the second xbeex: the bee it holds pays.
    RandomSource::setScriptedSequence({1, 23, 1, 0, 3, 23, 1, 23, 1, 4, 4, 23});
    EXPECT_EQ(scrabble->drawLettersAndCheck(), "xbeex");
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 12u);
    EXPECT_EQ(scrabble->getMatchStart(), 1);
    EXPECT_EQ(scrabble->getFirstMatchedSymbol(), 6);
    // Every draw excluded: the draw gives up, no letters and nothing due.
    scrabble->loadObsceneWordsFromText("aaa\n");
    scrabble->loadDictionaryFromText("aaa\naab\n");
    RandomSource::setScriptedSequence({1, 0, 0, 0, 0, 0});
    EXPECT_EQ(scrabble->drawLettersAndCheck(), "");
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 6u * ScrabbleSideExperience::kMaxDraws);
    EXPECT_EQ(scrabble->getFirstMatchedSymbol(), -1);
    EXPECT_FALSE(scrabble->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
}

// The package's words and a fixed seed give these letters and words: a faster draw or check must not change what
// a spin shows or pays.
TEST_F(ScrabbleSideExperienceTest, AFixedSeedGivesTheSameLettersAndWords) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    host->m_dTotalBet = 1000.0;
    RandomSource::seed(20261228);
    std::string firstSpins;
    uint64_t digest = 1469598103934665603ull;
    int words = 0;
    int placed = 0;
    int64_t paid = 0;
    for (int spin = 0; spin < 2000; ++spin) {
        const std::string letters = scrabble->drawLettersAndCheck();
        const std::string seen = letters + "/" + std::to_string(scrabble->getMatchStart()) + "/" +
                                 std::to_string(scrabble->getMatchLength()) + (scrabble->isWordPlaced() ? "p " : " ");
        if (spin < 8) firstSpins += seen;
        for (char c : seen) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        words += scrabble->getFirstMatchedSymbol() != -1;
        placed += scrabble->isWordPlaced();
        paid += scrabble->getPrize();
    }
    EXPECT_EQ(firstSpins,
              "bufku/-1/-1 vjopp/-1/-1 udhty/-1/-1 sdhgb/-1/-1 knoll/0/5p bjnpt/-1/-1 kyrhq/-1/-1 vnxdw/-1/-1 ");
    EXPECT_EQ(words, 510);
    EXPECT_EQ(placed, 407);
    EXPECT_EQ(paid, 377000);
    EXPECT_EQ(digest, 6477826584742050000ull);
}

TEST_F(ScrabbleSideExperienceTest, AWordOnTheMiddleRowPaysBlackDiamondsAfterTheReelsStop) {
    for (bool simulation : {false, true}) {
        SCOPED_TRACE(simulation ? "simulation" : "animated");
        ScrabbleHost* host = openHost();
        ASSERT_NE(host, nullptr);
        ScrabbleSideExperience* scrabble = host->letters();
        ASSERT_NE(scrabble, nullptr);
        scrabble->setRunInSimulationMode(simulation);
        scrabble->loadDictionaryFromText(everyThreeLetterWord());
        scrabble->loadObsceneWordsFromText("");
        ASSERT_EQ(scrabble->getEffectContainer()->getParent(), host);
        const double totalBet = host->getCurrentSpinTotalBet();
        ASSERT_GE(totalBet, 5.0);
        const int64_t prize = static_cast<int64_t>(0.2f * static_cast<float>(static_cast<int64_t>(totalBet) * 3));

        ASSERT_TRUE(placeNextGrid(host, kLosingGrid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        const int64_t afterBet = g_rMyBlackDiamonds;
        // The letters ride on the middle row's result symbols, reel 0 first.
        const std::string letters = scrabble->getLetters();
        ASSERT_EQ(letters.size(), 5u);
        ASSERT_EQ(scrabble->getLetterSprites().size(), 5u);
        const std::vector<SymbolSprite*> result = host->getAllNextResultSymbolsArray();
        for (size_t reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(scrabble->getLetterSprites()[reel]->getParent(), result[5 + reel]->getSprite());
        }
        EXPECT_EQ(scrabble->getFirstMatchedSymbol(), 5);
        EXPECT_EQ(scrabble->getLastMatchedSymbol(), 7);
        EXPECT_EQ(scrabble->getPrize(), prize);

        // Firing takes the due word.
        ASSERT_TRUE(runUntil([scrabble] { return scrabble->getFirstMatchedSymbol() == -1; }));
        if (!simulation) {
            EXPECT_TRUE(host->isBusy());
            EXPECT_EQ(host->getCurrentSideExperience(), scrabble);
            EXPECT_EQ(postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"), 0u) << "the result waits for the word";
        } else {
            advance();
            advance();
            EXPECT_FALSE(host->isBusy()) << "in simulation mode the host goes on at once";
        }
        advanceSeconds(1.0);
        EXPECT_EQ(g_rMyBlackDiamonds, afterBet);
        advanceSeconds(0.2);
        EXPECT_EQ(g_rMyBlackDiamonds, afterBet + prize) << "paid 1.1 s after firing";
        if (!simulation) {
            advanceSeconds(2.0);
            EXPECT_TRUE(host->isBusy()) << "the host waits 3.4 s";
        }
        advanceSeconds(0.4);
        EXPECT_FALSE(host->isBusy());
        advanceSeconds(3.0);
        EXPECT_EQ(g_rMyBlackDiamonds, afterBet + prize) << "paid once";
        qxtest::expectWalletStored();
        bool reported = false;
        for (const std::string& line : logLines()) {
            reported = reported || line.find(ScrabbleSideExperience::kWordMatchEvent) != std::string::npos;
        }
        EXPECT_TRUE(reported);
        close();
    }
}

TEST_F(ScrabbleSideExperienceTest, AStringWithoutAWordHoldsNothing) {
    ScrabbleHost* host = openHost();
    ASSERT_NE(host, nullptr);
    ScrabbleSideExperience* scrabble = host->letters();
    ASSERT_NE(scrabble, nullptr);
    scrabble->loadDictionaryFromText("");
    ASSERT_TRUE(placeNextGrid(host, kLosingGrid));
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    EXPECT_EQ(scrabble->getLetterSprites().size(), 5u);
    EXPECT_FALSE(scrabble->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    const int64_t afterBet = g_rMyBlackDiamonds;
    ASSERT_TRUE(runUntil([host] { return !host->isDuringSpin() && !host->isHoldingWait(); }));
    EXPECT_EQ(g_rMyBlackDiamonds, afterBet);
}

TEST_F(ScrabbleSideExperienceTest, OnAnotherHostItLoadsNothingAndNeverFires) {
    qx::Node* other = qx::Node::create();
    scene()->addChild(other);
    g_sCurrentTheme = "scrabble";
    ScrabbleSideExperience* scrabble = ScrabbleSideExperience::create();
    ASSERT_NE(scrabble, nullptr);
    scrabble->registerSideExperience(other, nullptr);
    EXPECT_FALSE(scrabble->isAttached());
    EXPECT_TRUE(scrabble->getWordsOfLetter('c').empty());
    qx::NotificationCenter::getInstance()->postNotification(ScrabbleSideExperience::kSpinEndEvent);
    EXPECT_TRUE(scrabble->getLetterSprites().empty());
    EXPECT_FALSE(scrabble->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    scrabble->endCurrentExperience();
    scrabble->unregisterSideExperience();
    other->removeFromParentAndCleanup(true);
}

}  // namespace

namespace {

// A spin lays its letters on the result in the frame it draws them: the 26 letters are decoded on the workers as
// the experience joins its machine and kept while it is there.
TEST_F(ScrabbleSideExperienceTest, TheLettersAreKeptWhileOnTheMachine) {
    ASSERT_NE(openHost(), nullptr);
    const std::vector<std::string> letters = ScrabbleSideExperience::letterPictures();
    ASSERT_EQ(letters.size(), 26u);
    EXPECT_EQ(sidetest::picturesLetGo(letters, [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
