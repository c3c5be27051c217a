/*
 * Answers, cell by cell, which symbol a reel fill must show, from either a scripted first-run set
 * or a batch queued by the server. The free functions choose the set, write it to disk and cache
 * its parse against a stamp of the file. On the server side, init asks whether the queue is on,
 * the replies fill two parallel queues, and each spin start moves one pair into the current
 * result, which the spin end clears. The static lookup reads that shared result, so a fill belongs
 * between the start and end reports. The scripted set is consulted before the queued result.
 */
#include "stage/SpecialSpinResultController.h"

#include <rapidjson/document.h>
#include <sys/stat.h>

#include <climits>
#include <map>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Plist.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/GameStats.h"
#include "tools/QXQueue.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

// Holds its own reference, swapped in setCurrentResult together with the id; null means the spin
// has no server result.
Array* SpecialSpinResultController::o_currentSpinResults = nullptr;

namespace {

std::string chosenSetPath() {
    return FileUtils::getInstance()->getWritablePath() + SpecialSpinResultController::kChosenSetFile;
}

// Which file a parse was made of: a write, a replace or a removal of the file shows as another stamp.
struct ChosenFileStamp {
    std::string path;
    bool exists = false;
    int64_t size = -1;
    int64_t mtimeNs = 0;
    // Tells apart a file put in place of another with the same size and time.
    uint64_t inode = 0;
    bool operator==(const ChosenFileStamp& o) const {
        return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs && inode == o.inode && path == o.path;
    }
};

// A missing file keeps the default fields but still carries its path, so its absence can be cached
// and compared like any other state.
ChosenFileStamp stampOfChosenSet() {
    ChosenFileStamp stamp;
    stamp.path = chosenSetPath();
    // A write still queued is the file (the reader reads it); it stamps as no file on the disk can.
    std::string pending;
    if (BackgroundFileWriter::getInstance()->pendingContent(stamp.path, &pending)) {
        stamp.exists = true;
        stamp.size = static_cast<int64_t>(pending.size());
        // Once the queued write reaches the disk the real time and inode replace these values, so
        // the stamp differs and the file is parsed once more.
        stamp.mtimeNs = -1;
        return stamp;
    }
    struct stat st;
    // Anything but a regular file, a directory for example, counts as missing.
    if (::stat(stamp.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

// The last parse of the chosen file (retained), kept while the file is unchanged: every symbol lookup of
// every spin asks for the set, and the file only changes when the choice is made.
ChosenFileStamp g_chosenSetStamp;
// Null together with g_chosenSetRead set means the file was looked at and gave no set; that answer
// is cached too.
Dictionary* g_chosenSet = nullptr;
bool g_chosenSetRead = false;
// Inside a lookup batch: whether the file has been looked at since the batch opened.
bool g_lookupBatchOpen = false;
bool g_chosenSetCheckedInBatch = false;

// The chosen first-run set as stored in the writable folder; nullptr when the file cannot be read or holds
// no set.
Dictionary* readChosenSet() {
    // Both flags are needed: storing a new choice clears g_chosenSetRead, which forces a fresh
    // look even in the middle of a batch.
    if (g_chosenSetRead && g_chosenSetCheckedInBatch) return g_chosenSet;
    // Stamped before the parse: if the file changes in between, the next stamp differs from the
    // kept one and the set is read again.
    ChosenFileStamp stamp = stampOfChosenSet();
    // Outside a batch this stores false, so the next lookup checks the file again.
    g_chosenSetCheckedInBatch = g_lookupBatchOpen;
    if (g_chosenSetRead && stamp == g_chosenSetStamp) return g_chosenSet;
    Dictionary* set = nullptr;
    if (stamp.exists) {
        Dictionary* file = Plist::readDictionary(stamp.path);
        set =
            file ? dynamic_cast<Dictionary*>(file->objectForKey(SpecialSpinResultController::kChosenSetKey)) : nullptr;
    }
    // The set sits inside the file's dictionary, so it needs its own reference to outlast it; the
    // old set is released only after that.
    if (set) set->retain();
    if (g_chosenSet) g_chosenSet->release();
    g_chosenSet = set;
    g_chosenSetStamp = std::move(stamp);
    g_chosenSetRead = true;
    return g_chosenSet;
}

// Keeps the set (a copy of the package's one, or an empty one) and the lifetime spin that plays it.
void storeResultSetAndSpinNumber(Dictionary* set, int spinNumber) {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setIntegerForKey(SpecialSpinResultController::kSpinNumberKey, spinNumber);
    Dictionary* file = Dictionary::create();
    // An empty set still puts a dictionary under the key. The choice then counts as made and is
    // not drawn again, while each symbol lookup in it finds no name and leaves the cell random.
    file->setObject(set ? set : Dictionary::create(), SpecialSpinResultController::kChosenSetKey);
    if (!Plist::writeDictionaryInBackground(file, chosenSetPath())) {
        SmartLogger::log("SpecialSpinResultController - could not write %s",
                         SpecialSpinResultController::kChosenSetFile);
    }
    // Makes the next readChosenSet stamp the file again; the old set stays retained until that
    // call replaces it.
    g_chosenSetRead = false;
    store->flush();
}

// The package's sets (retained), read once per resolution of the package's files until the choice is made.
Dictionary* g_firstRunSets = nullptr;
// Separates "not read yet" from "read and missing": a failed read is not repeated until the
// resolution generation changes or the sets are forgotten.
bool g_firstRunSetsRead = false;
uint64_t g_firstRunSetsGeneration = 0;

Dictionary* firstRunSets() {
    FileUtils* files = FileUtils::getInstance();
    if (g_firstRunSetsRead && g_firstRunSetsGeneration == files->getResolutionGeneration()) return g_firstRunSets;
    // The reference comes already retained, so it is kept without another retain and released when
    // replaced or forgotten.
    Dictionary* sets = Plist::readDictionaryRetained(SpecialSpinResultController::kResultSetsFile);
    if (g_firstRunSets) g_firstRunSets->release();
    g_firstRunSets = sets;
    g_firstRunSetsRead = true;
    // Taken after the read, which may have loaded the package's manifest.
    g_firstRunSetsGeneration = files->getResolutionGeneration();
    return g_firstRunSets;
}

// Also ends the life of sets handed out by drawResultSet, unless someone else holds them, so call
// it after the drawn set has been stored.
void forgetFirstRunSets() {
    if (g_firstRunSets) g_firstRunSets->release();
    g_firstRunSets = nullptr;
    g_firstRunSetsRead = false;
}

// A set of the package file by a random draw; nullptr (logged) when the file or the set is missing, so the
// first-run spin then stays random.
Dictionary* drawResultSet() {
    // Maps the draw to 1 to 14: a draw of 27 leaves 13 and gives "set14", a draw of 28 leaves 0
    // and gives "set1".
    const uint32_t k = RandomSource::next() % SpecialSpinResultController::kFirstRunSets + 1;
    Dictionary* sets = firstRunSets();
    char key[16];
    std::snprintf(key, sizeof key, "set%u", k);
    Dictionary* set = sets ? dynamic_cast<Dictionary*>(sets->objectForKey(key)) : nullptr;
    if (!set) {
        SmartLogger::log("SpecialSpinResultController - no %s in %s: the first-run spin stays random", key,
                         SpecialSpinResultController::kResultSetsFile);
    }
    return set;
}

// The gaps matter: 10 and 16 are refused, as is any negative number.
bool isForcedSymbolNumber(int value) {
    return (value >= 0 && value <= 9) || (value >= 11 && value <= 15) ||
           value == SpecialSpinResultController::kNoForcedSymbol;
}

std::string resultsPollBody() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["theme"] = g_sCurrentTheme;
    return Tools::mapToPOST(params);
}

}  // namespace

bool shouldCreateResultSetAndSpinNumber() {
    // The stored number is tested first, so a fresh installation is answered without touching the
    // file.
    if (KeyValueStore::getInstance()->getTypeForKey(SpecialSpinResultController::kSpinNumberKey) == KeyValueType::NONE)
        return true;
    return readChosenSet() == nullptr;
}

void createResultSetAndSpinNumber() {
    Dictionary* set = drawResultSet();
    // The lowest bit of the draw decides: 0 gives spin 1, 1 gives spin 2.
    const int spinNumber = static_cast<int>(RandomSource::next() & 1u) + 1;
    storeResultSetAndSpinNumber(set, spinNumber);
    forgetFirstRunSets();
}

void SpecialSpinResultController::readFirstRunSetsAhead() {
    // The sets stay cached for drawResultSet; once the choice is made nothing is read here.
    if (shouldCreateResultSetAndSpinNumber()) firstRunSets();
}

// _outer is set before the body raises the flag, so a nested batch sees it already raised and its
// destructor leaves the state alone.
SpecialSpinResultController::LookupBatch::LookupBatch() : _outer(!g_lookupBatchOpen) {
    g_lookupBatchOpen = true;
}

SpecialSpinResultController::LookupBatch::~LookupBatch() {
    if (!_outer) return;
    g_lookupBatchOpen = false;
    // Without this the next batch would trust the check made in this one and miss a changed file.
    g_chosenSetCheckedInBatch = false;
}

void SpecialSpinResultController::disableFirstExperienceSpin() {
    // A set is stored along with -1 so that the choice counts as made; otherwise the next lookup
    // would choose again and overwrite -1 with 1 or 2.
    storeResultSetAndSpinNumber(drawResultSet(), -1);
    forgetFirstRunSets();
}

SpecialSpinResultController* SpecialSpinResultController::create() {
    auto* controller = new (std::nothrow) SpecialSpinResultController();
    if (!controller) return nullptr;
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    return controller;
}

SpecialSpinResultController::~SpecialSpinResultController() {
    if (m_pSpinResultsQueue) m_pSpinResultsQueue->dealloc();
    if (m_pSpinResultIdsQueue) m_pSpinResultIdsQueue->dealloc();
    m_pSpinResultsQueue = nullptr;
    m_pSpinResultIdsQueue = nullptr;
    // The current result is static and would outlive this object, so it is dropped here along with
    // the id.
    setCurrentResult(nullptr, nullptr);
}

bool SpecialSpinResultController::init() {
    m_pSpinResultsQueue = QXQueue::create();
    m_pSpinResultIdsQueue = QXQueue::create();
    if (!m_pSpinResultsQueue || !m_pSpinResultIdsQueue) return false;
    m_pSpinResultsQueue->retain();
    m_pSpinResultIdsQueue->retain();
    m_pSpinResultsQueue->setMaxQueueSize(kMaxQueueSize);
    m_pSpinResultIdsQueue->setMaxQueueSize(kMaxQueueSize);
    // Clears a result that an earlier controller may have left in the shared static.
    setCurrentResult(nullptr, nullptr);
    m_nPollFrequency = 2147483647;
    m_nSpinsUntilPoll = 2147483647;
    m_bServerQueueEnabled = false;
    // Asked last, so the defaults above cannot overwrite what the reply sets.
    pollServerForFrequenciesOfSpinResultsPoll();
    return true;
}

void SpecialSpinResultController::setCurrentResult(Array* symbols, String* id) {
    // The new objects are retained before the old ones are released, so passing the objects
    // already held is harmless.
    if (symbols) symbols->retain();
    if (id) id->retain();
    if (o_currentSpinResults) o_currentSpinResults->release();
    if (m_pCurrentSpinResultsID) m_pCurrentSpinResultsID->release();
    o_currentSpinResults = symbols;
    m_pCurrentSpinResultsID = id;
}

void SpecialSpinResultController::pollServerForFrequenciesOfSpinResultsPoll() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kFrequenciesEndpoint, resultsPollBody(), kFrequenciesTag, this,
        callfuncO_selector(SpecialSpinResultController::responseFrequenciesOfSpinResultsPoll));
}

void SpecialSpinResultController::pollServerForSpinResults() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kQueueEndpoint, resultsPollBody(), kQueueTag, this,
                                           callfuncO_selector(SpecialSpinResultController::responseSpinResults));
}

void SpecialSpinResultController::responseFrequenciesOfSpinResultsPoll(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "SpecialSpinResultController::responseFrequenciesOfSpinResultsPoll"))
        return;
    auto enabled = document.FindMember("enabled");
    // Only a JSON true switches the queue on; a 1 or a "true" string leaves it off and the
    // countdown untouched.
    if (enabled == document.MemberEnd() || !enabled->value.IsTrue()) return;
    m_bServerQueueEnabled = true;
    int frequency = kDefaultPollFrequency;
    ReplyReader::readWhole(document, "frequency", INT_MIN, INT_MAX, frequency);
    // 0 or less fetches on every spin, as 1 does; kept at 1 so the countdown can never run below INT_MIN.
    if (frequency < 1) frequency = 1;
    m_nPollFrequency = frequency;
    m_nSpinsUntilPoll = frequency;
}

// Results are queued one at a time, so those ahead of a bad element stay usable when the reading
// stops.
void SpecialSpinResultController::responseSpinResults(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "SpecialSpinResultController::responseSpinResults",
                           ReplyReader::Root::Array))
        return;
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        const rapidjson::Value& element = document[i];
        if (!element.IsObject()) {
            SmartLogger::log("SpecialSpinResultController::responseSpinResults - result %u is no object", i);
            return;
        }
        Array* symbols = Array::create();
        auto list = element.FindMember("symbols");
        if (list != element.MemberEnd() && list->value.IsArray()) {
            for (const rapidjson::Value& symbol : list->value.GetArray()) {
                // A symbol number picks the reel entry of the cell: anything else stops here.
                int number = 0;
                if (!ReplyReader::readWhole(symbol, INT_MIN, INT_MAX, number) || !isForcedSymbolNumber(number)) {
                    SmartLogger::log("SpecialSpinResultController::responseSpinResults - result %u has a bad symbol",
                                     i);
                    return;
                }
                // Numbers past the fifteenth are still checked but not kept.
                if (symbols->count() < static_cast<size_t>(kCells)) symbols->addObject(Integer::create(number));
            }
        }
        auto id = element.FindMember("id");
        if (id == element.MemberEnd() || !id->value.IsString()) {
            SmartLogger::log("SpecialSpinResultController::responseSpinResults - result %u has no id", i);
            return;
        }
        // Both queues are filled only after the symbols and the id have passed, which keeps each
        // id level with its symbols. An element without a symbols list queues an empty array, so
        // its spin still reports the id but draws its cells at random.
        m_pSpinResultsQueue->enqueue(symbols);
        m_pSpinResultIdsQueue->enqueue(String::create(std::string(id->value.GetString(), id->value.GetStringLength())));
    }
}

void SpecialSpinResultController::reportSpinGenerationStarts() {
    if (!m_bServerQueueEnabled) return;
    // With a frequency of 8 the countdown reaches 0 on the eighth spin start, which sends the
    // fetch and sets it back to 8.
    --m_nSpinsUntilPoll;
    if (m_pSpinResultsQueue->count() > 0 && m_pSpinResultIdsQueue->count() > 0) {
        setCurrentResult(dynamic_cast<Array*>(m_pSpinResultsQueue->dequeue()),
                         dynamic_cast<String*>(m_pSpinResultIdsQueue->dequeue()));
    } else {
        setCurrentResult(nullptr, nullptr);
    }
    if (m_nSpinsUntilPoll <= 0) {
        m_nSpinsUntilPoll = m_nPollFrequency;
        pollServerForSpinResults();
    }
}

void SpecialSpinResultController::reportSpinGenerationEnds() {
    if (m_bServerQueueEnabled) setCurrentResult(nullptr, nullptr);
}

bool SpecialSpinResultController::isCurrentSpinResultsTakenFromServerQueue() const {
    // True for an empty result too, since only the array's presence is tested.
    return o_currentSpinResults != nullptr;
}

int SpecialSpinResultController::getQueuedResultsCount() const {
    return m_pSpinResultsQueue ? m_pSpinResultsQueue->count() : 0;
}

int SpecialSpinResultController::getSymbolIdxRow(int row, int reel) {
    if (row < 0 || row > 2 || reel < 0 || reel > 4) return kNoForcedSymbol;
    // The choice is made on any machine, whichever theme is open, so a lookup can write to the
    // store and the disk.
    if (shouldCreateResultSetAndSpinNumber()) createResultSetAndSpinNumber();
    // Cells run row by row: row 1, reel 3 gives index 8, which is "symbol9" in the scripted set
    // and element 8 of a server result.
    const int index = row * 5 + reel;
    // The machine first: the stored spin number is only read on the one machine that can play the set.
    if (g_sCurrentTheme == kFirstRunTheme &&
        GameStats::getTotalSpinsEver() == KeyValueStore::getInstance()->getIntegerForKey(kSpinNumberKey, -1)) {
        Dictionary* set = readChosenSet();
        // On the scripted spin a missing set or name leaves the cell random; it does not fall back
        // to the server's result.
        if (!set) return kNoForcedSymbol;
        char key[16];
        std::snprintf(key, sizeof key, "symbol%d", index + 1);
        auto* name = dynamic_cast<String*>(set->objectForKey(key));
        if (!name) return kNoForcedSymbol;
        return ResourceManager::sharedResourceManager()->returnSymbolIdx(name);
    }
    // A short result has no element for the later cells, which then fall through to random.
    if (o_currentSpinResults && static_cast<size_t>(index) < o_currentSpinResults->count()) {
        auto* symbol = dynamic_cast<Integer*>(o_currentSpinResults->objectAtIndex(index));
        if (symbol) return symbol->getValue();
    }
    return kNoForcedSymbol;
}
