#pragma once
// The letters of "scrabble": every spin puts a letter tile on each symbol of the middle result row, reel 0
// first, so the row spells five letters. A run of three to five neighbouring letters that is a word of the
// machine's dictionary pays 0.2 x the total bet per letter (doubled in free spins, before the truncation), in
// the machine's currency (black diamonds), with sparks around the word, its letters bouncing and a flying
// amount. The longest word wins, and among equally long ones the leftmost.
//
// Usually the letters are random ("a" to "y"); at one draw in three, once two draws have passed without one,
// the letters come from a dictionary word, padded to five letters with random ones on one side, so that words
// come often. A string holding a run that is one of the excluded words is drawn again (at most kMaxDraws
// times; after that the spin shows no letters and pays nothing).
//
// It serves only the line host: registered elsewhere it loads nothing and never fires. At the first point the
// host asks after a matching spin (point 6, the reels stopped) it fires: the payment follows 1.1 s later and
// the host goes on after 3.4 s (at once in simulation mode). Nothing is stored.
//
// Word files, in the machine's package: "scrabble_dictionary.txt" and "scrabble_obscene_words.txt", one word
// a line. On load carriage returns and blank lines are dropped, and so are lines holding anything but "a" to
// "z" (no letter picture shows them). A first letter with fewer than two words gives no placed word: that draw
// is random letters.

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"
#include "tools/RandomSource.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class ScrabbleSideExperience : public SideExperience {
public:
    static constexpr const char* kDictionaryFile = "scrabble_dictionary.txt";
    static constexpr const char* kObsceneWordsFile = "scrabble_obscene_words.txt";
    static constexpr const char* kWordMatchEvent = "SCRABBLE_WORD_MATCH";
    static constexpr const char* kSpinEndEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
    static constexpr int kEffectZOrder = 4;
    static constexpr int kLetterCount = 5;
    // Draws of one spin before it gives up on a string free of excluded words.
    static constexpr int kMaxDraws = 64;
    static constexpr float kPrizeFactor = 0.2f;
    static constexpr float kWordMatchDelay = 3.4f;

    static ScrabbleSideExperience* create() { return qx::createWith(new (std::nothrow) ScrabbleSideExperience()); }
    // Exact, case-sensitive match of the whole tag ("scrabble").
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The lines of a text split at line feeds; a last line without one counts, an empty text has none.
    static std::vector<std::string> getLinesFromText(const std::string& text);
    // The picture name of a letter: "letter_a" for a.
    static std::string getLetterImageName(char letter);
    // The letters' pictures, a to z on the theme, which a spin lays on its result in the frame it draws them:
    // decoded on the workers as this one joins its machine and held while it is there.
    static std::vector<std::string> letterPictures();
    ~ScrabbleSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    // Loads the word files and the effect container, joins the stage and observes the spin's draw.
    void registerOnSpinMachine();
    void loadWordsDictionary();
    void loadObsceneWords();
    // The words from a text (a file's content), checked as the files are.
    void loadDictionaryFromText(const std::string& text);
    void loadObsceneWordsFromText(const std::string& text);

    // The spin's letters (on "BASESTAGE_PROCESS_SPIN_END_EVENT"): the draw, the letters on the middle row and
    // the word check.
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    // The draw and the word check alone: the five letters shown, "" when every draw held an excluded word.
    std::string drawLettersAndCheck();
    // One draw of five letters (placed or random), with its chance and counter.
    std::string drawLetters();
    void drawLetters(char* letters);
    // A dictionary word of a random first letter, padded to five letters; false, nothing written, when that
    // letter has fewer than two words.
    bool getRandomScrabbleWord(char* letters);
    char generateRandomLetter();
    // Whether this draw takes a placed word (the one-in-three chance after two draws without one).
    bool processWinWordMatch();
    bool checkIsObsceneWordMatch(const std::string& letters) const;
    bool checkIsObsceneWordMatch(const char* letters, int size) const;
    bool isObsenceWord(const std::string& word) const;
    // Finds the word of the string (longest, then leftmost) and makes it due with its prize.
    bool checkWordMatch(const std::string& letters);
    bool checkWordMatch(const char* letters, int size);
    bool isDictionaryWord(const char* run, int length) const;
    int64_t calculatePrizeForWord(int length);
    float getDelayForWordMatchAnim() const { return m_bRunInSimulationMode ? 0.f : kWordMatchDelay; }

    void drawParticleEffectOnSprites(int first, int last);
    void drawWinningAmountEffect(int64_t prize);
    void drawMatchWordAnimation(int from, int to);
    void addToBalanceAndReport(int64_t prize);
    void endCurrentExperience();
    void endSideExperience(float delay);

    bool isAttached() const { return m_bAttached; }
    bool isWordPlaced() const { return m_bWordPlaced; }
    int getDrawsSincePlacedWord() const { return m_nDrawsSincePlacedWord; }
    int getMatchStart() const { return m_nMatchStart; }
    int getMatchLength() const { return m_nMatchLength; }
    int64_t getPrize() const { return m_nPrize; }
    int getFirstMatchedSymbol() const { return m_nFirstMatchedSymbol; }
    int getLastMatchedSymbol() const { return m_nLastMatchedSymbol; }
    const std::string& getLetters() const { return m_sLetters; }
    const std::vector<std::string>& getWordsOfLetter(char letter) const;
    const std::vector<std::string>& getExcludedWords() const { return m_vExcludedWords; }
    const std::vector<qx::Sprite*>& getLetterSprites() const { return m_vLetterSprites; }
    qx::Node* getEffectContainer() const { return m_pEffectContainer; }

protected:
    ScrabbleSideExperience() = default;

    // The letters of a string as indices 0 to 25 and the first-three-letter index of each start, worked out
    // once for both checks of a draw.
    struct Runs;
    bool holdsExcludedWord(const Runs& runs) const;
    bool matchWord(const Runs& runs);
    bool isFiveLetterWord(uint32_t prefix, uint32_t end) const;

    bool isOnLineHost() const;
    void clearLetterSprites();
    void placeLetters(const std::string& letters);
    // The words of a text that a letter string can show: lower-case "a" to "z", no blank line.
    static std::vector<std::string> checkedLines(const std::string& text, const char* file);
    // The whole file of the machine's package; "" (logged) when it is missing.
    static std::string readWordFile(const char* name);

    bool m_bAttached = false;
    bool m_bWordPlaced = false;
    int m_nDrawsSincePlacedWord = 0;
    int m_nMatchStart = -1;
    int m_nMatchLength = -1;
    int64_t m_nPrize = 0;
    float m_fPrizeFactor = 0.f;
    int m_nFirstMatchedSymbol = -1;
    int m_nLastMatchedSymbol = -1;
    // Window-sized, a child of the stage: the sparks and the amount.
    qx::Node* m_pEffectContainer = nullptr;
    int m_nProbability = 3;
    int m_nMinimumSpins = 1;
    // By first letter, "a" to "z", in file order: the placed-word draw picks from these.
    std::array<std::vector<std::string>, 26> m_vDictionary;
    // The same words as the reels show them, at most five letters, packed: a placed word is read from one
    // small record instead of a string of its own.
    struct ShownWord {
        char letters[kLetterCount];
        char length;
    };
    std::array<std::vector<ShownWord>, 26> m_vShownLetters;
    // The draw's bound for each list (its size less one), worked out at load rather than at every placed word.
    std::array<RandomBound, 26> m_aShownWordBounds;
    // The words of three to five letters by their first three letters (index (a * 26 + b) * 26 + c): bits 0
    // to 25 the fourth letters that end a four-letter word, kThreeLetterWord whether the three are a word,
    // kFiveLetterWords whether a five-letter word starts so. A run of the string is one read and a bit test;
    // only a five-letter run reads its bucket of last two letters (m_vFiveStarts[p] to m_vFiveStarts[p + 1]).
    static constexpr size_t kPrefixCount = 26 * 26 * 26;
    static constexpr uint32_t kThreeLetterWord = 1u << 26;
    static constexpr uint32_t kFiveLetterWords = 1u << 27;
    std::vector<uint32_t> m_vPrefixWords;
    std::vector<uint32_t> m_vFiveStarts;
    // Sorted within each bucket: fourth * 26 + fifth letter.
    std::vector<uint16_t> m_vFiveEnds;
    std::vector<std::string> m_vExcludedWords;
    // The excluded words of three to five letters as sorted codes, behind one bit per first three letters:
    // most strings are turned away by the bits alone.
    std::vector<uint32_t> m_vExcludedCodes;
    std::vector<uint64_t> m_vExcludedPrefixes;
    // Owned (retained): the letters of the current spin, index = reel.
    std::vector<qx::Sprite*> m_vLetterSprites;
    std::string m_sLetters;
};
