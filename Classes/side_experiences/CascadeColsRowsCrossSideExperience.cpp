/*
 * Turns a settled window into lines, a cascade and awards, linked by lists of retained symbols.
 * shouldFireNow evaluates the board and fills the row, reel and effect lists; fireExperience then
 * hands the listed symbols to the host, plays the effects and starts the timer that calls the host
 * back. Payment runs apart from that timer: a poof notification for a cell takes its symbol out of
 * the lists and credits it. The lists therefore have to be filled before a firing and must outlive
 * it, until the symbols vanish, a spin starts or the layer is unregistered.
 */
#include "side_experiences/CascadeColsRowsCrossSideExperience.h"

#include <algorithm>
#include <cstdint>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";

// The effects in the order they play, with their element, orientation and sound.
struct LineEffect {
    // Used directly as the first index of effectSymbols, so NO_ELEMENT (-1) must not appear in the
    // table.
    CascadeColsRowsCrossSideExperience::Element element;
    bool column;
    const char* effect;
    const char* sound;
};
const LineEffect kLineEffects[] = {
    {CascadeColsRowsCrossSideExperience::FIRE, true, "elemental_fire_col", "fire_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::FIRE, false, "elemental_fire_row", "fire_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::AIR, true, "elemental_air_col", "wind_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::AIR, false, "elemental_air_row", "wind_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::EARTH, true, "elemental_earth_col", "earth_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::EARTH, false, "elemental_earth_row", "earth_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::WATER, true, "elemental_water_col", "water_elemental.mp3"},
    {CascadeColsRowsCrossSideExperience::WATER, false, "elemental_water_row", "water_elemental.mp3"},
};

// Gives -1 for a missing symbol or missing info, which elementOf maps to NO_ELEMENT.
int typeOf(SymbolSprite* symbol) {
    return symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
}

bool holds(const std::vector<RefPtr<SymbolSprite>>& list, SymbolSprite* symbol) {
    return std::any_of(list.begin(), list.end(), [symbol](const RefPtr<SymbolSprite>& p) { return p.get() == symbol; });
}

// Takes the symbol out of the list; false when it was not there.
bool take(std::vector<RefPtr<SymbolSprite>>& list, SymbolSprite* symbol) {
    auto at =
        std::find_if(list.begin(), list.end(), [symbol](const RefPtr<SymbolSprite>& p) { return p.get() == symbol; });
    if (at == list.end()) return false;
    // Erasing drops this list's reference, which may be the last one, so a caller may afterwards
    // compare the pointer but not use the symbol.
    list.erase(at);
    return true;
}

}  // namespace

CascadeColsRowsCrossSideExperience::~CascadeColsRowsCrossSideExperience() {
    // An observer entry left behind would point at a destroyed object.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool CascadeColsRowsCrossSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

// Types 0 to 7 repeat the four elements, so the remainder by 4 is the enum value: type 6 gives 2,
// EARTH. The enum's numbering has to stay in step with this.
CascadeColsRowsCrossSideExperience::Element CascadeColsRowsCrossSideExperience::elementOf(int type) {
    if (type < 0 || type > 7) return NO_ELEMENT;
    return static_cast<Element>(type % 4);
}

bool CascadeColsRowsCrossSideExperience::areSymbolsFromTheSameElement(const std::vector<int>& types, int i, int j) {
    if (i < 0 || j < 0 || i >= static_cast<int>(types.size()) || j >= static_cast<int>(types.size())) return false;
    const int a = types[static_cast<size_t>(i)];
    const int b = types[static_cast<size_t>(j)];
    // Equality comes first so that types without an element still match themselves: 9 and 9 match,
    // 9 and 13 do not.
    if (a == b) return true;
    return elementOf(a) != NO_ELEMENT && elementOf(a) == elementOf(b);
}

// The one gate to the host. It gives nullptr before registration and after unregistering, which
// makes the settle test and the poof handler do nothing.
BaseStage* CascadeColsRowsCrossSideExperience::cascadingHost() const {
    if (!m_bOnCascadingHost || !m_pTarget) return nullptr;
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
}

bool CascadeColsRowsCrossSideExperience::isListenerOfCascadingMachineType() const {
    return cascadingHost() != nullptr;
}

int CascadeColsRowsCrossSideExperience::getSpinSpeedState() {
    BaseStage* stage = cascadingHost();
    // Without a host the answer is 0, which fireExperience treats as the slower end delay.
    return stage ? stage->getSpinSpeedState() : 0;
}

// ---- registration ----------------------------------------------------------------------------------------

void CascadeColsRowsCrossSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // Has to be set before registerOnCascadingMachine, because cascadingHost answers nullptr while
    // the flag is false.
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (m_bOnCascadingHost) registerOnCascadingMachine();
}

void CascadeColsRowsCrossSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    // The parent is also the node that playEffectByNameWithPosition draws the area effects into.
    if (!getParent()) stage->addChild(this);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally),
                        CascadingSymbolsStage::kSymbolPoofEvent);
    centre->addObserver(this, callfuncO_selector(CascadeColsRowsCrossSideExperience::onSpinStarts), kSpinStartEvent);
}

void CascadeColsRowsCrossSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Cancels a pending endCurrentExperience, so a firing cut short here does not call the host
    // back.
    unscheduleAllSelectors();
    clearLists();
    m_bAwaitingEnd = false;
    m_bOnCascadingHost = false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // Last: leaving the host's tree may free this one.
    if (getParent()) removeFromParentAndCleanup(true);
}

// Releases the retained symbols; a later poof of one of them then finds no entry and pays nothing.
// The types in m_vTypes stay, since the next evaluation overwrites them.
void CascadeColsRowsCrossSideExperience::clearLists() {
    rowSymbols.clear();
    columnSymbols.clear();
    for (auto& element : effectSymbols) {
        for (auto& list : element) list.clear();
    }
}

// ---- the settle points -------------------------------------------------------------------------------------

bool CascadeColsRowsCrossSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // A true answer is more than a query: the evaluation below fills the lists that fireExperience
    // consumes.
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return false;
    BaseStage* stage = cascadingHost();
    if (!stage) return false;
    return doesBoardHaveSymbolsToExplode(stage->getResultSymbols());
}

bool CascadeColsRowsCrossSideExperience::doesBoardHaveSymbolsToExplode(const std::vector<int>& types) {
    BaseStage* stage = cascadingHost();
    // Cells are numbered row x 5 + reel over 3 rows of 5, so row neighbours differ by 1 and reel
    // neighbours by 5. A shorter window is refused before the lists or m_vTypes are touched.
    if (!stage || types.size() < 15) return false;
    const std::vector<SymbolSprite*> sprites = stage->getResultSymbolSprites();
    if (sprites.size() < 15) return false;
    // Stored before the lines are tested, because addSymbolToParticleArray reads the neighbour of
    // a wild middle from it.
    m_vTypes = types;
    // Rows: the middle on reels 1 to 3, so a line never runs over a row's end.
    for (int m : {1, 2, 3, 6, 7, 8, 11, 12, 13}) testLine(types, sprites, m - 1, m, m + 1, false);
    // Reels: only the middle row can be a reel line's middle.
    for (int m = 5; m <= 9; ++m) testLine(types, sprites, m - 5, m, m + 5, true);
    return !rowSymbols.empty() || !columnSymbols.empty();
}

void CascadeColsRowsCrossSideExperience::testLine(const std::vector<int>& types,
                                                  const std::vector<SymbolSprite*>& sprites, int a, int m, int b,
                                                  bool isColumn) {
    auto wild = [&types](int g) { return types[static_cast<size_t>(g)] == kWild; };
    auto same = [&types](int i, int j) { return areSymbolsFromTheSameElement(types, i, j); };
    // Comparing both ends with the middle is enough: types 0, 4, 0 are all fire and hold, while 0,
    // 4, 1 fails at the last pair.
    const bool plain = same(a, m) && same(m, b);
    // One wild is ignored and the other two must match, so 15, 2, 6 is an earth line. Two wilds
    // beside an ordinary symbol form no line: in 15, 15, 0 no remaining pair matches.
    const bool withWild = (wild(a) && same(m, b)) || (wild(m) && same(a, b)) || (wild(b) && same(a, m));
    std::vector<RefPtr<SymbolSprite>>& list = isColumn ? columnSymbols : rowSymbols;
    // Both tests hold together only for three wilds. The second pass then changes nothing: the
    // symbols are already listed, and a wild middle with a wild neighbour has no element to add an
    // effect for.
    for (bool holdsLine : {plain, withWild}) {
        if (!holdsLine) continue;
        for (int g : {a, m, b}) addSymbolToArray(list, sprites[static_cast<size_t>(g)]);
        addSymbolToParticleArray(sprites[static_cast<size_t>(m)], isColumn, m);
    }
}

void CascadeColsRowsCrossSideExperience::addSymbolToArray(std::vector<RefPtr<SymbolSprite>>& list,
                                                          SymbolSprite* symbol) {
    // A symbol shared by overlapping lines, such as the middle one of five alike in a row, is kept
    // once per list and so pays once per orientation.
    if (!symbol || holds(list, symbol)) return;
    list.emplace_back(symbol);
}

void CascadeColsRowsCrossSideExperience::addSymbolToParticleArray(SymbolSprite* symbol, bool isColumn, int index) {
    if (!symbol) return;
    int type = typeOf(symbol);
    // The next cell belongs to the same line, one to the right or one row down. For a reel line
    // with a wild middle at cell 7, the type of cell 12 decides.
    const int neighbour = index + (isColumn ? 5 : 1);
    if (index >= 0 && index < static_cast<int>(m_vTypes.size()) && m_vTypes[static_cast<size_t>(index)] == kWild &&
        neighbour < static_cast<int>(m_vTypes.size())) {
        type = m_vTypes[static_cast<size_t>(neighbour)];
    }
    const Element element = elementOf(type);
    // Three equal types above 7 still vanish and pay, but get no line effect.
    if (element == NO_ELEMENT) return;
    effectSymbols[element][isColumn ? 1 : 0].emplace_back(symbol);
}

void CascadeColsRowsCrossSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    const int speed = getSpinSpeedState();
    const Size window = Director::getInstance()->getWinSize();
    m_bAwaitingEnd = true;

    // Both draws are made every time; the second lets four in ten through.
    const uint32_t area = RandomSource::next() & 3u;
    // Remainders 6 to 9 pass. As two of the four area values choose fire, fire comes in about 20
    // of 100 firings, water and air in about 10 each.
    if (RandomSource::next() % 10u >= 6u) {
        if (area <= 1) {
            playEffectByNameWithPosition("elemental_fire_area", Vec2(0.5f * window.width, 0.5f * window.height),
                                         kAreaEffectDuration);
        } else if (area == 2) {
            playEffectByNameWithPosition("elemental_water_area", Vec2(0.5f * window.width, 0.95f * window.height),
                                         kAreaEffectDuration);
        } else {
            playEffectByNameWithPosition("elemental_air_area", Vec2(0.8f * window.width, 0.3f * window.height),
                                         kAreaEffectDuration);
        }
    }

    // The pointers are copied into a separate vector, so entries taken out of the lists do not
    // disturb it. A symbol in both a row and a reel line is handed over once, yet stays in both
    // lists for its two payments.
    std::vector<SymbolSprite*> marked;
    for (const RefPtr<SymbolSprite>& symbol : columnSymbols) marked.push_back(symbol.get());
    for (const RefPtr<SymbolSprite>& symbol : rowSymbols) {
        if (std::find(marked.begin(), marked.end(), symbol.get()) == marked.end()) marked.push_back(symbol.get());
    }
    explodeMarkedSymbols(marked);
    playElementalEffects();
    scheduleOnce(schedule_selector(CascadeColsRowsCrossSideExperience::endCurrentExperience),
                 speed == 1 || speed == 2 ? kFastEndDelay : kEndDelay);
}

void CascadeColsRowsCrossSideExperience::explodeMarkedSymbols(const std::vector<SymbolSprite*>& symbols) {
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(cascadingHost());
    if (!host) return;
    host->cascadeSpecificSymbols(symbols);
    SmartLogger::log("CascadeColsRowsCrossSideExperience - explode %d marked symbols",
                     static_cast<int>(symbols.size()));
}

void CascadeColsRowsCrossSideExperience::endCurrentExperience(float) {
    // The flag is cleared before notifyTarget, so a new firing started from within that callback
    // keeps its own flag, and a second call here does nothing.
    if (!m_bAwaitingEnd) return;
    m_bAwaitingEnd = false;
    notifyTarget();
}

// ---- effects -----------------------------------------------------------------------------------------------

void CascadeColsRowsCrossSideExperience::playElementalEffects() {
    SoundHelper* sound = getSharedSoundHelper();
    for (const LineEffect& line : kLineEffects) {
        // An effect and its sound are played per entry, so two fire row lines give two of each.
        for (const RefPtr<SymbolSprite>& symbol : effectSymbols[line.element][line.column ? 1 : 0]) {
            playEffectByNameWithSprite(line.effect, symbol.get(), kLineEffectDuration);
            if (sound) sound->playStageEffect(line.sound, g_sCurrentTheme);
        }
    }
    // Emptied once played, or the next firing would repeat these effects on old symbols. The row
    // and column lists stay, as the awards still need them.
    for (auto& element : effectSymbols) {
        for (auto& list : element) list.clear();
    }
}

void CascadeColsRowsCrossSideExperience::playEffectByNameWithSprite(const std::string& name, SymbolSprite* symbol,
                                                                    float duration) {
    Sprite* picture = symbol ? symbol->getSprite() : nullptr;
    if (!picture) return;
    // Parent, position and depth all come from the picture, so the effect lands on it in the same
    // coordinate space.
    playTimedEffect(picture->getParent(), name, kTheme, picture->getPosition(), picture->getZOrder(), duration);
}

void CascadeColsRowsCrossSideExperience::playEffectByNameWithPosition(const std::string& name, const Vec2& point,
                                                                      float duration) {
    playTimedEffect(getParent(), name, kTheme, point, kAreaEffectDepth, duration);
}

// ---- notifications -----------------------------------------------------------------------------------------

void CascadeColsRowsCrossSideExperience::onSpinStarts(Ref*) {
    // A new window: nothing of the last spin's can vanish any more.
    clearLists();
}

void CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally(Ref* object) {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    auto* index = dynamic_cast<Integer*>(object);
    if (!index) {
        SmartLogger::log("CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally - no cell index");
        return;
    }
    const int cell = index->getValue();
    const std::vector<SymbolSprite*> sprites = stage->getResultSymbolSprites();
    const std::vector<int> types = stage->getResultSymbols();
    // The payload comes from outside, so the cell is checked against both vectors before either is
    // indexed.
    if (cell < 0 || cell >= static_cast<int>(sprites.size()) || cell >= static_cast<int>(types.size())) return;
    SymbolSprite* symbol = sprites[static_cast<size_t>(cell)];
    if (!symbol) return;
    // The static cast is valid because cascadingHost only returns a pointer that passed the
    // dynamic cast to this type.
    auto* host = static_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(stage);
    const int type = types[static_cast<size_t>(cell)];
    const float score = host->getScoreValueForSymbol(type, 2);
    const double totalBet = host->getTotalBet();
    // Example: line bet 2, total bet 100 and score 5 give 2 x 500 x 0.0045, about 4.5.
    const double lineBet = stage->getLineBetInCurrentCurrency();
    // The product of total bet and score is taken as a float before the rest, as the award always was.
    const double amount = lineBet * static_cast<double>(static_cast<float>(totalBet * score)) * kAwardFactor;
    const int currency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    float award = 0.f;
    // Captures award by reference, so each call pays the sum reached by then.
    auto pay = [&] {
        if (currency == 2) {
            stage->addToBlackDiamondsAndSave(
                Wallet::prizeCount(award, "CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally"),
                "CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally");
        } else {
            stage->addToBalanceAndSave(award, "CascadeColsRowsCrossSideExperience::onSymbolAboutToExplodeExternally");
        }
        stage->addToCurrentWin(award);
    };
    // Taking the symbol out is what stops a second poof from paying for the same line again.
    if (take(rowSymbols, symbol)) {
        award = static_cast<float>(award + amount);
        pay();
    }
    if (take(columnSymbols, symbol)) {
        // Adds to the row award instead of replacing it. With an amount of 4.5, a crossing symbol
        // pays 4.5 and then 9, 13.5 in all; one in a reel line only pays 4.5.
        award = static_cast<float>(award + amount);
        pay();
    }
}
