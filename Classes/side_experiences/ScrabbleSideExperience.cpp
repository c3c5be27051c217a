/*
 * Draws a row of letters for each spin, lays them on the result symbols and pays for the longest
 * dictionary word they hold. Registration loads two word lists into lookup tables and then
 * observes the spin event. That event leads to drawLettersAndCheck, which redraws, up to a limit,
 * while the row holds an excluded word, and leaves the match and its prize in members.
 * placeLetters then puts the pictures on the symbols. shouldFireNow reads the stored match;
 * fireExperience copies and clears it, then runs effects, payment and callback as timed actions.
 */
#include "side_experiences/ScrabbleSideExperience.h"

#include <algorithm>
#include <cstdio>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Marks the delayed end, so that it can be found among the other actions running on this node.
constexpr int kCompletionActionTag = 0x53435231;
constexpr int kMinMatchLength = 3;
constexpr float kLetterStandIn = 96.f;

// A run of three to five letters as a number: base 27 with digits 1 to 26, so the length is part of it.
uint32_t codeOf(const char* run, int length) {
    // "abc" gives (1 * 27 + 2) * 27 + 3 = 786. If "a" were 0, "abc" and "aabc" would share a
    // number. The largest code, "zzzzz", is 14348906 and fits 32 bits easily.
    uint32_t code = 0;
    for (int i = 0; i < length; ++i) code = code * 27u + static_cast<uint32_t>(run[i] - 'a' + 1);
    return code;
}

// A letter "a" to "z" as 0 to 25; anything else is 26 or more.
uint32_t indexOf(char letter) {
    // The subtraction is unsigned, so a character below "a" wraps to a huge number and the single
    // test "below 26" covers both ends.
    return static_cast<uint32_t>(static_cast<unsigned char>(letter)) - static_cast<uint32_t>('a');
}

// The index of a run's first three letters, "a" to "z" only.
uint32_t prefixOf(const char* run) {
    // "abc" gives 28 and "zzz" gives 17575. Callers check the letters first: a larger index would
    // land on another prefix or past the end of a table.
    return (indexOf(run[0]) * 26u + indexOf(run[1])) * 26u + indexOf(run[2]);
}

bool hasBit(const std::vector<uint64_t>& table, uint32_t index) {
    // Index 100 is bit 36 of element 1, since 100 >> 6 is 1 and 100 & 63 is 36. The table's size
    // is not checked here.
    return (table[index >> 6] >> (index & 63u)) & 1u;
}

// Bounds drawn below at every spin, their constants worked out once.
const RandomBound& letterBound() {
    static const RandomBound kBound(25);
    return kBound;
}

const RandomBound& chanceBound() {
    static const RandomBound kBound(3);
    return kBound;
}

const RandomBound& sideBound() {
    static const RandomBound kBound(2);
    return kBound;
}

bool isLowerRun(const char* run, int length) {
    for (int i = 0; i < length; ++i) {
        if (run[i] < 'a' || run[i] > 'z') return false;
    }
    return true;
}

bool isLowerWord(const std::string& line) {
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

const std::vector<std::string>& noWords() {
    // Static, because getWordsOfLetter hands out a reference that has to outlast the call.
    static const std::vector<std::string> kNone;
    return kNone;
}

}  // namespace

// A row of letters sorted out once, so that the excluded-word check and the word match share the
// work. It points at the text and does not copy it, so the text must outlive it.
struct ScrabbleSideExperience::Runs {
    // A longer text is read only up to kLetterCount and a negative length counts as none, which
    // keeps the loops within the fixed arrays.
    Runs(const char* text, int length) : letters(text), size(std::min(std::max(length, 0), kLetterCount)) {
        for (int i = 0; i < size; ++i) {
            index[i] = indexOf(text[i]);
            valid[i] = index[i] < 26u;
        }
        for (int start = 0; start + kMinMatchLength <= size; ++start) {
            // A start keeps kNoPrefix unless its three characters are all "a" to "z", and both
            // checks skip such a start. In "ab?de" no start gets a prefix.
            if (valid[start] && valid[start + 1] && valid[start + 2]) prefix[start] = prefixOf(text + start);
        }
    }
    static constexpr uint32_t kNoPrefix = 0xffffffffu;
    const char* letters;
    int size;
    uint32_t index[kLetterCount] = {};
    bool valid[kLetterCount] = {};
    uint32_t prefix[kLetterCount - kMinMatchLength + 1] = {kNoPrefix, kNoPrefix, kNoPrefix};
};

bool ScrabbleSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasScrabble(tag);
}

std::vector<std::string> ScrabbleSideExperience::getLinesFromText(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Two newlines in a row give an empty line between them, while a newline at the very end of
    // the text adds none.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string ScrabbleSideExperience::getLetterImageName(char letter) {
    char name[16];
    std::snprintf(name, sizeof name, "%s_%c", "letter", letter);
    return name;
}

std::vector<std::string> ScrabbleSideExperience::letterPictures() {
    std::vector<std::string> names;
    // "z" is included although no random letter is a "z", since a placed word can contain one.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        names.push_back(Tools::imageNameByStageWithStage(getLetterImageName(letter), g_sCurrentTheme));
    }
    return names;
}

ScrabbleSideExperience::~ScrabbleSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the references taken in placeLetters; a letter still on a symbol lives on through
    // its parent.
    for (Sprite* letter : m_vLetterSprites) letter->release();
}

bool ScrabbleSideExperience::init() {
    return SideExperience::init();
}

bool ScrabbleSideExperience::isOnLineHost() const {
    // Reads the stored target, so it is meaningful only after storeTarget and turns false once
    // unregistering clears the pointer.
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// ---- registration --------------------------------------------------------------------------------------------

void ScrabbleSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    if (isOnLineHost()) {
        registerOnSpinMachine();
        return;
    }
    // Another host: nothing is loaded or observed; the layer still keeps itself alive on the host.
    stayOnHost();
}

void ScrabbleSideExperience::registerOnSpinMachine() {
    m_nFirstMatchedSymbol = -1;
    m_nLastMatchedSymbol = -1;
    m_nMatchStart = -1;
    m_nMatchLength = -1;
    m_nPrize = 0;
    m_bWordPlaced = false;
    // Starting from 0 means that the first two draws after registering cannot place a word.
    m_nDrawsSincePlacedWord = 0;
    loadWordsDictionary();
    loadObsceneWords();

    BaseStage* stage = BaseStageWithSideExperienceEntryPoints::Instance();
    if (!stage) stage = dynamic_cast<BaseStage*>(m_pTarget);
    if (stage) {
        // Sparks and the amount label get a node of their own, so taking off this one node removes
        // them all. It has the window's size and sits at the origin, so half its size is the
        // middle of the window.
        m_pEffectContainer = Node::create();
        if (m_pEffectContainer) {
            m_pEffectContainer->setContentSize(Director::getInstance()->getWinSize());
            m_pEffectContainer->setAnchorPoint(Vec2(0.f, 0.f));
            m_pEffectContainer->setPosition(Vec2(0.f, 0.f));
            stage->addChild(m_pEffectContainer, kEffectZOrder);
        }
        if (!getParent()) stage->addChild(this);
    }
    // Observing starts after both lists are loaded, so the first spin event already finds its
    // tables filled.
    NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(ScrabbleSideExperience::onResultSymbolProcessed), kSpinEndEvent);
    m_bAttached = true;
    m_picturesAhead.decode(letterPictures());
}

void ScrabbleSideExperience::unregisterSideExperience() {
    if (m_bAttached) {
        NotificationCenter::getInstance()->removeObserver(this, kSpinEndEvent);
        m_bAttached = false;
    }
    for (auto& words : m_vDictionary) words.clear();
    for (auto& shown : m_vShownLetters) shown.clear();
    m_aShownWordBounds.fill(RandomBound());
    // The tables are left without elements, not filled with zeros; the checks test for emptiness
    // before they index into them. The references to the letter sprites are not given back here
    // but in the destructor.
    m_vPrefixWords.clear();
    m_vFiveStarts.clear();
    m_vFiveEnds.clear();
    m_vExcludedWords.clear();
    m_vExcludedCodes.clear();
    m_vExcludedPrefixes.clear();
    // Otherwise a waiting end could still run after the target below has been cleared.
    stopActionByTag(kCompletionActionTag);
    m_picturesAhead.letGo();
    if (m_pEffectContainer) {
        m_pEffectContainer->removeFromParentAndCleanup(true);
        m_pEffectContainer = nullptr;
    }
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // May free this one: nothing of it is touched afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the word files ------------------------------------------------------------------------------------------

std::vector<std::string> ScrabbleSideExperience::checkedLines(const std::string& text, const char* file) {
    std::vector<std::string> words;
    int dropped = 0;
    for (std::string line : getLinesFromText(text)) {
        // Windows line ends leave a "\r" on each line, and with it every word would fail the
        // letter test below.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty()) continue;
        // The loaders use the letters of a word as table indexes without a test of their own, so
        // this filter is what keeps those indexes in range. Empty lines are passed over above and
        // do not count as dropped.
        if (!isLowerWord(line)) {
            ++dropped;
            continue;
        }
        words.push_back(std::move(line));
    }
    if (dropped > 0) {
        SmartLogger::log("ScrabbleSideExperience::checkedLines - %d lines of %s hold more than the letters a to z",
                         dropped, file);
    }
    return words;
}

void ScrabbleSideExperience::loadDictionaryFromText(const std::string& text) {
    for (auto& words : m_vDictionary) words.clear();
    for (auto& shown : m_vShownLetters) shown.clear();
    m_vPrefixWords.assign(kPrefixCount, 0);
    std::vector<std::pair<uint32_t, uint16_t>> fives;
    for (std::string& word : checkedLines(text, kDictionaryFile)) {
        const auto letter = static_cast<size_t>(word[0] - 'a');
        const int length = static_cast<int>(word.size());
        ShownWord shown{};
        // A word longer than the row is cut for display: "letters" is kept as "lette". The length
        // test below keeps it out of the match tables, so placing it brings a prize only if the
        // row happens to hold some other word.
        shown.length = static_cast<char>(std::min(length, kLetterCount));
        std::copy(word.begin(), word.begin() + shown.length, shown.letters);
        // Repeats are kept, so a word listed twice takes up two places in the draw.
        m_vShownLetters[letter].push_back(shown);
        if (length >= kMinMatchLength && length <= kLetterCount) {
            // One entry describes all words with the same three first letters: bits 0 to 25 tell
            // which fourth letters complete a four-letter word, and two flags stand for a
            // three-letter word and for any five-letter ones. "word" goes to entry 15253, that of
            // "wor", and sets bit 3 for "d".
            uint32_t& entry = m_vPrefixWords[prefixOf(word.data())];
            if (length == 3) entry |= kThreeLetterWord;
            if (length == 4) entry |= 1u << indexOf(word[3]);
            if (length == 5) {
                entry |= kFiveLetterWords;
                // The last two letters are packed into one number of at most 675, which fits 16
                // bits. "apple" becomes the pair 405 for "app" and 290 for "le".
                fives.emplace_back(prefixOf(word.data()),
                                   static_cast<uint16_t>(indexOf(word[3]) * 26u + indexOf(word[4])));
            }
        }
        // Moved only here, at the end, because the lines above still read the word's letters.
        m_vDictionary[letter].push_back(std::move(word));
    }
    for (size_t letter = 0; letter < m_vShownLetters.size(); ++letter) {
        const size_t count = m_vShownLetters[letter].size();
        m_aShownWordBounds[letter] = count < 2 ? RandomBound() : RandomBound(static_cast<uint32_t>(count - 1));
    }
    // Sorted by prefix and then by ending, which brings repeats together for unique and leaves
    // each prefix's endings in the order a binary search needs.
    std::sort(fives.begin(), fives.end());
    fives.erase(std::unique(fives.begin(), fives.end()), fives.end());
    m_vFiveStarts.assign(kPrefixCount + 1, 0);
    m_vFiveEnds.clear();
    m_vFiveEnds.reserve(fives.size());
    for (const auto& [prefix, end] : fives) {
        // Counted one slot further on, so that the running sum turns counts into start positions.
        // With two words under prefix 28 and one under 30, slots 29 and 31 hold 2 and 1; after the
        // sum, slots 28 to 31 read 0, 2, 2, 3. Prefix 28 then owns endings 0 and 1, prefix 29 none
        // and prefix 30 ending 2.
        ++m_vFiveStarts[prefix + 1];
        m_vFiveEnds.push_back(end);
    }
    for (size_t p = 1; p < m_vFiveStarts.size(); ++p) m_vFiveStarts[p] += m_vFiveStarts[p - 1];
    // Stops before "z": a placed word is chosen by a random first letter, which is never "z", so a
    // short list there makes no difference.
    for (char letter = 'a'; letter < 'z'; ++letter) {
        if (m_vDictionary[static_cast<size_t>(letter - 'a')].size() < 2) {
            SmartLogger::log(
                "ScrabbleSideExperience::loadDictionaryFromText - fewer than two words start with %c: "
                "no word of it is placed",
                letter);
        }
    }
}

void ScrabbleSideExperience::loadObsceneWordsFromText(const std::string& text) {
    // Keeps words of every length for isObsenceWord, while the codes and prefix bits below cover
    // only those that can fit in a row.
    m_vExcludedWords = checkedLines(text, kObsceneWordsFile);
    m_vExcludedCodes.clear();
    // Rounded up, so that the last prefixes have a place even when the count is not a multiple of
    // 64.
    m_vExcludedPrefixes.assign((kPrefixCount + 63) / 64, 0);
    for (const std::string& word : m_vExcludedWords) {
        const int length = static_cast<int>(word.size());
        if (length < kMinMatchLength || length > kLetterCount) continue;
        m_vExcludedCodes.push_back(codeOf(word.data(), length));
        const uint32_t prefix = prefixOf(word.data());
        m_vExcludedPrefixes[prefix >> 6] |= uint64_t{1} << (prefix & 63u);
    }
    // holdsExcludedWord searches the codes by halving, which needs them in order.
    std::sort(m_vExcludedCodes.begin(), m_vExcludedCodes.end());
}

std::string ScrabbleSideExperience::readWordFile(const char* name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(Tools::getAssetsPathByStage(g_sCurrentTheme) + name);
    std::string text = files->getStringFromFile(path);
    // Logged but not treated as an error: with an empty text the tables are built without words,
    // so the letters still appear but nothing matches or is excluded.
    if (text.empty()) SmartLogger::log("ScrabbleSideExperience::readWordFile - no words in %s", path.c_str());
    return text;
}

void ScrabbleSideExperience::loadWordsDictionary() {
    loadDictionaryFromText(readWordFile(kDictionaryFile));
}

void ScrabbleSideExperience::loadObsceneWords() {
    loadObsceneWordsFromText(readWordFile(kObsceneWordsFile));
}

// The reference is to the live list, which loading a dictionary or unregistering changes.
const std::vector<std::string>& ScrabbleSideExperience::getWordsOfLetter(char letter) const {
    if (letter < 'a' || letter > 'z') return noWords();
    return m_vDictionary[static_cast<size_t>(letter - 'a')];
}

// ---- the letter draw -----------------------------------------------------------------------------------------

char ScrabbleSideExperience::generateRandomLetter() {
    // "z" never comes from here: it reaches the reels only inside a placed word.
    return static_cast<char>('a' + RandomSource::nextBelow(letterBound()));
}

bool ScrabbleSideExperience::processWinWordMatch() {
    // Drawn before the count is looked at, so each call uses up one random number whether or not a
    // word is allowed yet.
    const bool chance = RandomSource::nextBelow(chanceBound()) == 0;
    // A chance of one in three, open only after two draws without a placed word. After a word in
    // draw 1, draws 2 and 3 are random and draw 4 is the first that can hold another.
    return chance && m_nDrawsSincePlacedWord >= 2;
}

// Fills the row with a dictionary word, padded with random letters on one side only. On false
// nothing has been written to the buffer.
bool ScrabbleSideExperience::getRandomScrabbleWord(char* padded) {
    const char letter = generateRandomLetter();
    const std::vector<ShownWord>& words = m_vShownLetters[static_cast<size_t>(letter - 'a')];
    // The last word of a list is never picked, so a list needs two words.
    if (words.size() < 2) return false;
    const ShownWord& word = words[RandomSource::nextBelow(m_aShownWordBounds[static_cast<size_t>(letter - 'a')])];
    const int length = word.length;
    if (length >= kLetterCount) {
        std::copy(word.letters, word.letters + kLetterCount, padded);
        return true;
    }
    const bool prepend = RandomSource::nextBelow(sideBound()) == 1;
    const int pads = kLetterCount - length;
    // "cat" leaves two pads. In front, the word takes places 2 to 4 and the letters are drawn for
    // place 1 and then 0; behind, it takes 0 to 2 and they go to 3 and 4.
    std::copy(word.letters, word.letters + length, padded + (prepend ? pads : 0));
    // Letters put in front one at a time: the first drawn ends up next to the word.
    for (int i = 0; i < pads; ++i) padded[prepend ? pads - 1 - i : length + i] = generateRandomLetter();
    return true;
}

void ScrabbleSideExperience::drawLetters(char* letters) {
    // These two are passed on by fireExperience in its event; the draw itself does not read them.
    m_nProbability = 3;
    m_nMinimumSpins = 1;
    // When the chosen first letter has too few words, the draw goes on to random letters and
    // counts as one without a word.
    if (processWinWordMatch() && getRandomScrabbleWord(letters)) {
        m_bWordPlaced = true;
        m_nDrawsSincePlacedWord = 0;
        return;
    }
    m_bWordPlaced = false;
    // Counts draws, not spins: a row thrown away by drawLettersAndCheck moves it too.
    ++m_nDrawsSincePlacedWord;
    for (int i = 0; i < kLetterCount; ++i) letters[i] = generateRandomLetter();
}

std::string ScrabbleSideExperience::drawLetters() {
    char letters[kLetterCount];
    drawLetters(letters);
    return std::string(letters, static_cast<size_t>(kLetterCount));
}

std::string ScrabbleSideExperience::drawLettersAndCheck() {
    // Cleared first, because matchWord sets the first symbol only while it is -1, and a spin that
    // ends without letters must not fire on an older match.
    m_nFirstMatchedSymbol = -1;
    m_nLastMatchedSymbol = -1;
    m_nPrize = 0;
    m_nMatchStart = -1;
    m_nMatchLength = -1;
    // The letters stay in this buffer through the redraws and both checks; the string is made once, shown.
    char letters[kLetterCount];
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        drawLetters(letters);
        const Runs runs(letters, kLetterCount);
        // Placed words go through this check too, since the word together with its padding can
        // form an excluded one.
        if (holdsExcludedWord(runs)) continue;
        matchWord(runs);
        return std::string(letters, static_cast<size_t>(kLetterCount));
    }
    SmartLogger::log(
        "ScrabbleSideExperience::drawLettersAndCheck - %d draws all held an excluded word: "
        "no letters this spin",
        kMaxDraws);
    // With an empty row placeLetters takes off the old letters and adds none, and the match stays
    // at -1, so nothing fires.
    return std::string();
}

void ScrabbleSideExperience::onResultSymbolProcessed(Ref*) {
    if (!m_bAttached) return;
    m_sLetters = drawLettersAndCheck();
    placeLetters(m_sLetters);
}

void ScrabbleSideExperience::clearLetterSprites() {
    for (Sprite* letter : m_vLetterSprites) {
        // The reference held here keeps the sprite alive through its removal; it is given back
        // only afterwards.
        letter->removeFromParentAndCleanup(true);
        letter->release();
    }
    m_vLetterSprites.clear();
}

void ScrabbleSideExperience::placeLetters(const std::string& letters) {
    clearLetterSprites();
    BaseStage* stage = dynamic_cast<BaseStage*>(m_pTarget);
    if (!stage || letters.empty()) return;
    const std::vector<SymbolSprite*> result = stage->getAllNextResultSymbolsArray();
    // Letters 0 to 4 go to positions 5 to 9 of the result array, the same offset matchWord uses
    // for its symbols. A shorter array ends the loop early.
    for (size_t reel = 0; reel < letters.size() && 5 + reel < result.size(); ++reel) {
        SymbolSprite* symbol = result[5 + reel];
        Sprite* image = symbol ? symbol->getSprite() : nullptr;
        Sprite* letter =
            BarStage::themePicture(Tools::imageNameByStageWithStage(getLetterImageName(letters[reel]), g_sCurrentTheme),
                                   Size(kLetterStandIn, kLetterStandIn), "ScrabbleSideExperience");
        if (!letter) continue;
        // Held by this object as well, so the pointer stays good for drawMatchWordAnimation even
        // if the symbol drops its children.
        letter->retain();
        m_vLetterSprites.push_back(letter);
        if (!image) continue;
        // The letter rides on the result symbol, so it turns and stops with the reel.
        image->removeAllChildrenWithCleanup(true);
        const Size size = image->getContentSize();
        letter->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        image->addChild(letter);
    }
}

// ---- the word checks -----------------------------------------------------------------------------------------

bool ScrabbleSideExperience::isObsenceWord(const std::string& word) const {
    // Compares the whole word, of whatever length, unlike the row check below, which looks for
    // excluded words inside the letters.
    return std::find(m_vExcludedWords.begin(), m_vExcludedWords.end(), word) != m_vExcludedWords.end();
}

bool ScrabbleSideExperience::checkIsObsceneWordMatch(const std::string& letters) const {
    return checkIsObsceneWordMatch(letters.data(), static_cast<int>(letters.size()));
}

bool ScrabbleSideExperience::checkIsObsceneWordMatch(const char* letters, int size) const {
    return holdsExcludedWord(Runs(letters, size));
}

bool ScrabbleSideExperience::holdsExcludedWord(const Runs& runs) const {
    // Also protects the bit table, which has no elements before loading and after unregistering.
    if (m_vExcludedCodes.empty()) return false;
    for (int start = 0; start + kMinMatchLength <= runs.size; ++start) {
        const uint32_t prefix = runs.prefix[start];
        // One bit rules out a start whose three letters begin no excluded word, so codes are
        // worked out and searched for the few others only.
        if (prefix == Runs::kNoPrefix || !hasBit(m_vExcludedPrefixes, prefix)) continue;
        // Tries each length that still fits: in a row of five, start 0 tries 3, 4 and 5, start 1
        // tries 3 and 4, start 2 only 3.
        for (int length = kMinMatchLength; start + length <= runs.size; ++length) {
            const char* run = runs.letters + start;
            // A longer run from this start would hold the same character, so no further length can
            // match.
            if (!isLowerRun(run, length)) break;
            if (std::binary_search(m_vExcludedCodes.begin(), m_vExcludedCodes.end(), codeOf(run, length))) return true;
        }
    }
    return false;
}

bool ScrabbleSideExperience::isFiveLetterWord(uint32_t prefix, uint32_t end) const {
    // A prefix's endings reach from its own start position to that of the next prefix. If both are
    // equal the range is empty and the search fails; the extra slot at the end of m_vFiveStarts
    // serves the last prefix.
    const auto first = m_vFiveEnds.begin() + m_vFiveStarts[prefix];
    const auto last = m_vFiveEnds.begin() + m_vFiveStarts[prefix + 1];
    return std::binary_search(first, last, static_cast<uint16_t>(end));
}

bool ScrabbleSideExperience::isDictionaryWord(const char* run, int length) const {
    // An empty prefix table means that no dictionary is loaded, and then nothing counts as a word.
    if (length < kMinMatchLength || length > kLetterCount || m_vPrefixWords.empty()) return false;
    if (!isLowerRun(run, length)) return false;
    const uint32_t prefix = prefixOf(run);
    const uint32_t entry = m_vPrefixWords[prefix];
    if (length == 3) return (entry & kThreeLetterWord) != 0;
    // The fourth letter picks its bit in the prefix's entry: for "word", bit 3 of the entry for
    // "wor".
    if (length == 4) return ((entry >> indexOf(run[3])) & 1u) != 0;
    return (entry & kFiveLetterWords) && isFiveLetterWord(prefix, indexOf(run[3]) * 26u + indexOf(run[4]));
}

bool ScrabbleSideExperience::checkWordMatch(const std::string& letters) {
    return checkWordMatch(letters.data(), static_cast<int>(letters.size()));
}

bool ScrabbleSideExperience::checkWordMatch(const char* letters, int size) {
    return matchWord(Runs(letters, size));
}

bool ScrabbleSideExperience::matchWord(const Runs& runs) {
    int start = -1;
    int length = -1;
    if (!m_vPrefixWords.empty()) {
        // Each start's entry is read once; the longest run first, then the leftmost.
        uint32_t entries[kLetterCount - kMinMatchLength + 1] = {};
        for (int s = 0; s + kMinMatchLength <= runs.size; ++s) {
            if (runs.prefix[s] != Runs::kNoPrefix) entries[s] = m_vPrefixWords[runs.prefix[s]];
        }
        // Five letters fit only at start 0. The flag comes first, so the list of endings is
        // searched only when the prefix has five-letter words at all.
        if (runs.size == kLetterCount && (entries[0] & kFiveLetterWords) && runs.valid[3] && runs.valid[4] &&
            isFiveLetterWord(runs.prefix[0], runs.index[3] * 26u + runs.index[4])) {
            start = 0;
            length = 5;
        }
        for (int s = 0; length == -1 && s + 4 <= runs.size; ++s) {
            // The validity test must come before the shift: an index of 26 or more would read a
            // bit that is no letter or shift too far.
            if (runs.valid[s + 3] && ((entries[s] >> runs.index[s + 3]) & 1u)) {
                start = s;
                length = 4;
            }
        }
        // Reached with length still -1 only when no longer word was found, so "cat" in "xcats"
        // counts only if neither "xcat" nor "cats" is a word.
        for (int s = 0; length == -1 && s + kMinMatchLength <= runs.size; ++s) {
            if (entries[s] & kThreeLetterWord) {
                start = s;
                length = 3;
            }
        }
    }
    m_nMatchStart = start;
    m_nMatchLength = length;
    if (length == -1) return false;
    // Result positions, both ends included: start 1 and length 3 give 6 and 8. An earlier first
    // position is kept, so drawLettersAndCheck resets it before each match.
    if (m_nFirstMatchedSymbol == -1) m_nFirstMatchedSymbol = 5 + start;
    m_nLastMatchedSymbol = 4 + start + length;
    m_fPrizeFactor = kPrizeFactor;
    m_nPrize = calculatePrizeForWord(length);
    return true;
}

int64_t ScrabbleSideExperience::calculatePrizeForWord(int length) {
    BaseStage* stage = dynamic_cast<BaseStage*>(m_pTarget);
    auto* host = dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget);
    // Without a stage the bet is 0, and so is the prize. The fraction of a bet is cut off before
    // the multiplication: 2.9 and three letters count as 6, not 8.
    const double totalBet = stage ? stage->getCurrentSpinTotalBet() : 0.0;
    // Single precision, the doubling before the truncation: a bet of 7 and four letters pay 5, and 11 free.
    const float letters = static_cast<float>(static_cast<int64_t>(totalBet) * length);
    const float factor = host && host->isDuringFreeSpins() ? 2.f : 1.f;
    return static_cast<int64_t>(factor * (kPrizeFactor * letters));
}

// ---- firing --------------------------------------------------------------------------------------------------

bool ScrabbleSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // The entry point is not looked at, so a match is taken at the first point the host asks
    // about; fireExperience then clears it, and later points get false.
    return m_bAttached && isOnLineHost() && m_nFirstMatchedSymbol != -1;
}

void ScrabbleSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    BaseStage* stage = BaseStage::Instance();
    Dictionary* parameters = Dictionary::create();
    char text[64];
    parameters->setObject(Integer::create(m_nMatchLength), "length");
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(m_nPrize));
    parameters->setObject(String::create(text), "winamount");
    parameters->setObject(Double::create(stage ? stage->getCurrentSpinTotalBet() : 0.0), "totalbets");
    std::snprintf(text, sizeof text, "%f", static_cast<double>(m_fPrizeFactor));
    parameters->setObject(String::create(text), "multiplier");
    parameters->setObject(Integer::create(m_nProbability), "probability");
    parameters->setObject(Integer::create(m_nMinimumSpins), "min_spins");
    AnalyticX::reportQXEvent(kWordMatchEvent, "parameters", parameters);

    // Copied because the actions below run up to 1.1 s later, after these members have been
    // cleared. The event above reads the members and so has to come first.
    const int64_t prize = m_nPrize;
    const int first = m_nFirstMatchedSymbol;
    const int last = m_nLastMatchedSymbol;
    const int from = m_nMatchStart;
    // One past the last matched letter: start 1 and length 3 give 1 to 4, which covers letters 1,
    // 2 and 3.
    const int to = m_nMatchStart + m_nMatchLength;
    m_nPrize = 0;
    m_nFirstMatchedSymbol = -1;
    m_nLastMatchedSymbol = -1;
    runAction(Sequence::create(DelayTime::create(0.1f),
                               TZFuncHelper::create([this, first, last] { drawParticleEffectOnSprites(first, last); }),
                               DelayTime::create(1.0f), TZFuncHelper::create([this, prize, from, to] {
                                   // Sound, amount, letter movement and payment share the moment
                                   // 1.1 s after the firing, when the sparks have been moving for
                                   // 1.0 s.
                                   drawWinningAmountEffect(prize);
                                   drawMatchWordAnimation(from, to);
                                   addToBalanceAndReport(prize);
                               }),
                               nullptr));
    endSideExperience(getDelayForWordMatchAnim());
}

void ScrabbleSideExperience::endCurrentExperience() {
    notifyTarget();
}

void ScrabbleSideExperience::endSideExperience(float delay) {
    // A second call moves the end instead of adding another, so one wait leads to one callback.
    stopActionByTag(kCompletionActionTag);
    Action* completion = Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                          TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}

// ---- effects and payment -------------------------------------------------------------------------------------

void ScrabbleSideExperience::drawParticleEffectOnSprites(int first, int last) {
    BaseStage* stage = dynamic_cast<BaseStage*>(m_pTarget);
    // Simulation mode leaves out the pictures and sounds; addToBalanceAndReport has no such test
    // and still pays.
    if (m_bRunInSimulationMode || !stage || !m_pEffectContainer) return;
    const std::vector<SymbolSprite*> result = stage->getAllNextResultSymbolsArray();
    // The positions were stored at the draw and the array is fetched anew here, so they are
    // checked against its present size.
    if (first < 0 || last < 0 || static_cast<size_t>(first) >= result.size() ||
        static_cast<size_t>(last) >= result.size() || !result[first] || !result[last]) {
        return;
    }
    Sprite* a = result[first]->getSprite();
    Sprite* b = result[last]->getSprite();
    if (!a || !b || !a->getParent() || !b->getParent()) return;
    // The two sprites can have different parents, so both places go through world coordinates into
    // those of the effect node, where the sparks live.
    const Vec2 pa = m_pEffectContainer->convertToNodeSpace(a->getParent()->convertToWorldSpace(a->getPosition()));
    const Vec2 pb = m_pEffectContainer->convertToNodeSpace(b->getParent()->convertToWorldSpace(b->getPosition()));
    const float w = a->getContentSize().width;
    const float h = a->getContentSize().height;
    // One box around the whole word: the left corners come from the first symbol and the right
    // ones from the last, both with the first symbol's width and height.
    const Vec2 bl(pa.x - w / 2, pa.y - h / 2);
    const Vec2 tl(pa.x - w / 2, pa.y + h / 2);
    const Vec2 tr(pb.x + w / 2, pb.y + h / 2);
    const Vec2 br(pb.x + w / 2, pb.y - h / 2);
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("scrabble_particle_sound.mp3", g_sCurrentTheme);
    // The sparks start at opposite corners and run the same way round. Each passes six corners,
    // one full lap and one more side, so their trails overlap at the end.
    const Vec2 corners[2][6] = {{bl, tl, tr, br, bl, tl}, {tr, br, bl, tl, tr, br}};
    // Upright sides take 0.2 s and level ones 0.5 s, in all 1.6 s for each spark.
    const float legs[2][5] = {{0.2f, 0.5f, 0.2f, 0.5f, 0.2f}, {0.2f, 0.5f, 0.2f, 0.5f, 0.2f}};
    for (int e = 0; e < 2; ++e) {
        ParticleSystemQuad* spark = Tools::emitterByStageWithStage("line_effect_particle", g_sCurrentTheme);
        if (!spark) continue;
        // At the end of the path stopSystem only ends the emission; the particles already out fade
        // first, and then the emitter removes itself.
        spark->setAutoRemoveOnFinish(true);
        // Free particles stay where they were emitted, which turns the moving emitter into a
        // trail.
        spark->setPositionType(ParticleSystem::PositionType::FREE);
        spark->setPosition(corners[e][0]);
        m_pEffectContainer->addChild(spark);
        spark->runAction(
            Sequence::create(MoveTo::create(legs[e][0], corners[e][1]), MoveTo::create(legs[e][1], corners[e][2]),
                             MoveTo::create(legs[e][2], corners[e][3]), MoveTo::create(legs[e][3], corners[e][4]),
                             MoveTo::create(legs[e][4], corners[e][5]),
                             TZFuncHelper::create([spark] { spark->stopSystem(); }), nullptr));
    }
}

void ScrabbleSideExperience::drawWinningAmountEffect(int64_t prize) {
    if (m_bRunInSimulationMode || !m_pEffectContainer) return;
    char sound[40];
    // Reads the length from the member, which fireExperience does not clear; the clamp keeps the
    // name within the numbers 3 to 5.
    std::snprintf(sound, sizeof sound, "scrabble_winWord%d.mp3", std::clamp(m_nMatchLength, 3, 5));
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(sound, g_sCurrentTheme);
    const std::string amount =
        "+" + ResourceManager::sharedResourceManager()->returnFormattedDoubleString(static_cast<double>(prize));
    LabelBMFont* label = LabelBMFont::create(amount, Tools::fontNameByStage("WordMatchFont"));
    if (!label) return;
    const Size size = m_pEffectContainer->getContentSize();
    label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    m_pEffectContainer->addChild(label);
    // Runs beside the sequence below: 1.0 s of waiting and 0.7 s of fading end together with the
    // 1.7 s rise, and then the label is removed.
    label->runAction(MoveBy::create(1.7f, Vec2(0.f, 100.f)));
    label->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.7f),
                                      TZFuncHelper::create([label] { label->removeFromParentAndCleanup(true); }),
                                      nullptr));
}

void ScrabbleSideExperience::drawMatchWordAnimation(int from, int to) {
    if (m_bRunInSimulationMode) return;
    // The end is not included, and it is also held to the number of letter sprites there are.
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(m_vLetterSprites.size()); ++i) {
        Sprite* letter = m_vLetterSprites[static_cast<size_t>(i)];
        // Five swings of 0.2 s each, ending upright.
        letter->runAction(Repeat::create(
            Sequence::create(RotateTo::create(0.04f, 0.f), RotateTo::create(0.04f, 4.f), RotateTo::create(0.04f, 0.f),
                             RotateTo::create(0.04f, -4.f), RotateTo::create(0.04f, 0.f), nullptr),
            5));
        // Runs together with the swing but lasts longer, 0.55 + 3 * 0.5 + 0.55 = 2.6 s, and brings
        // the letter back to its normal size.
        letter->runAction(Sequence::create(
            ScaleTo::create(0.55f, 1.4f),
            Repeat::create(Sequence::create(ScaleTo::create(0.25f, 1.3f), ScaleTo::create(0.25f, 1.25f), nullptr), 3),
            ScaleTo::create(0.55f, 1.f), nullptr));
    }
}

void ScrabbleSideExperience::addToBalanceAndReport(int64_t prize) {
    auto* host = dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget);
    // A prize of 0, as from a bet of 0, changes no balance, though the event and the effects have
    // already gone out.
    if (!host || prize <= 0) return;
    // The theme's bet currency decides which balance is paid: 2 means black diamonds, anything
    // else the ordinary balance.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        host->addToBlackDiamondsAndSave(prize, "ScrabbleSideExperience::addToBalanceAndReport");
    } else {
        host->addToBalanceAndSave(static_cast<double>(prize), "ScrabbleSideExperience::addToBalanceAndReport");
    }
    // Added to the current win for either currency, after the balance has been changed.
    host->addToCurrentWin(static_cast<double>(prize));
}
