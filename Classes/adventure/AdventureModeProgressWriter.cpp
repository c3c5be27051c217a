/*
 * Builds the progress file's text from cached pieces and hands it to a background writer. write()
 * calls progressText(), which walks the stages, lets updateRecord() refresh each challenge's
 * record and rejoins a stage's text only when one of its records changed. updateRecord() compares
 * the challenge's present Mark with the kept one and, when they differ, fills in a pattern from
 * makePattern() or serializes the record in full. The kept stages belong to one retained
 * collection, while _head and _kindPatterns hold for any collection and outlive clear().
 */
#include "adventure/AdventureModeProgressWriter.h"

#include <functional>
#include <typeinfo>
#include <utility>

#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeStage.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"

using namespace qx;

namespace {

// Without its closing bracket, so that the search matches an opening tag and a self-closing one
// alike.
constexpr const char* kDictOpen = "<dict";
constexpr const char* kDocumentEnd = "</plist>";
// Stand-ins for the numbers while a record's pattern is made: texts the writer leaves as they are.
constexpr const char* kStateMark = "QX_PROGRESS_STATE";
constexpr const char* kCountMark = "QX_PROGRESS_COUNT";
constexpr const char* kUuidMark = "QX_PROGRESS_UUID";

// A UUID the property-list writer writes as it is (printable ASCII with nothing to escape).
bool writtenAsItIs(const std::string& text) {
    for (const char c : text) {
        // Bytes above 0x7f are refused whether char is signed or not: signed ones are negative and
        // fall below 0x20, unsigned ones exceed 0x7e.
        if (c < 0x20 || c > 0x7e || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    }
    return true;
}

// The record's element in a property-list document of its own: what stands between its head and its end.
bool elementOf(const std::string& document, std::string& element, std::string* head) {
    const size_t start = document.find(kDictOpen);
    const size_t end = document.rfind(kDocumentEnd);
    if (start == std::string::npos || end == std::string::npos || end < start) return false;
    // Filled only while empty, so the first document serialized in full sets the head and later
    // ones skip the copy.
    if (head && head->empty()) *head = document.substr(0, start);
    element = document.substr(start, end - start);
    return true;
}

// The text between two marks once each: false when a mark is missing or repeated.
bool splitOnce(const std::string& text, const char* mark, std::string& before, std::string& after) {
    // On failure before and after stay untouched. The second search starts one character further
    // on, so a repeated mark is noticed wherever it stands.
    const size_t at = text.find(mark);
    if (at == std::string::npos || text.find(mark, at + 1) != std::string::npos) return false;
    before = text.substr(0, at);
    after = text.substr(at + std::char_traits<char>::length(mark));
    return true;
}

}  // namespace

AdventureModeProgressWriter::AdventureModeProgressWriter() = default;

AdventureModeProgressWriter::~AdventureModeProgressWriter() = default;

// The challenge must not be null: typeid on a dereferenced null pointer throws std::bad_typeid.
AdventureModeProgressWriter::Kind AdventureModeProgressWriter::kindOf(const AdventureModeChallenge* challenge) {
    // The exact classes only: a subclass may keep more in its record than these.
    const std::type_info& kind = typeid(*challenge);
    if (kind == typeid(AdventureModeEventCountChallenge)) return Kind::EventCount;
    if (kind == typeid(AdventureModeSymbolCountChallenge)) return Kind::SymbolCount;
    if (kind == typeid(AdventureModeBonusScoreChallenge)) return Kind::BonusScore;
    if (kind == typeid(AdventureModeFindItemChallenge)) return Kind::FindItem;
    return Kind::Other;
}

// Takes a small fingerprint of what the record would hold, so that a save can spot a change
// without serializing. The casts rest on kind having come from kindOf() for this same challenge.
AdventureModeProgressWriter::Mark AdventureModeProgressWriter::markOf(const AdventureModeChallenge* challenge,
                                                                      Kind kind) {
    Mark mark;
    mark.state = challenge->getState();
    mark.known = true;
    if (kind == Kind::EventCount) {
        mark.count = static_cast<const AdventureModeEventCountChallenge*>(challenge)->getEventCount();
    } else if (kind == Kind::SymbolCount) {
        mark.count = static_cast<const AdventureModeSymbolCountChallenge*>(challenge)->getSymbolCount();
    } else if (kind == Kind::BonusScore) {
        mark.count = static_cast<const AdventureModeBonusScoreChallenge*>(challenge)->getScore();
    } else if (kind == Kind::FindItem) {
        // The record holds the found-items dictionary itself: its keys and texts, in order.
        const Dictionary* items = static_cast<const AdventureModeFindItemChallenge*>(challenge)->getItemsFound();
        if (items) {
            for (const auto& element : *items) {
                auto* value = dynamic_cast<String*>(element.getObject());
                const size_t pair = std::hash<std::string>()(element.getStrKey()) * 31u +
                                    std::hash<std::string>()(value ? value->getString() : std::string("?"));
                // Multiplying before adding makes the order count: pairs a, b give a * 1000003 +
                // b, while b, a give b * 1000003 + a. The arithmetic is unsigned, so overflow
                // merely wraps.
                mark.items = mark.items * 1000003u + pair;
            }
        }
        // A missing dictionary gives -1, which keeps it distinct from an empty one with 0.
        mark.count = items ? static_cast<int>(items->count()) : -1;
    } else {
        // An unknown mark equals nothing, not even itself, so updateRecord() rewrites such a
        // record at every save.
        mark.known = false;
    }
    return mark;
}

bool AdventureModeProgressWriter::elementText(AdventureModeChallenge* challenge, std::string& text,
                                              std::string* documentHead) {
    return elementOf(Plist::toXml(challenge->serializeProgressToDictionary()), text, documentHead);
}

const char* AdventureModeProgressWriter::countKeyOf(Kind kind) {
    return kind == Kind::EventCount    ? "eventCount"
           : kind == Kind::SymbolCount ? "symbolCount"
           : kind == Kind::BonusScore  ? "score"
                                       : nullptr;
}

// Serializes a real record with marks in place of its values, then cuts the text at the marks; the
// pieces between them are the pattern. The marks overwrite entries of the dictionary the challenge
// returned, so this works only as long as the challenge does not keep that dictionary as its own
// state.
bool AdventureModeProgressWriter::makeKindPattern(AdventureModeChallenge* challenge, Kind kind, bool markUuid,
                                                  KindPattern& pattern) {
    const char* countKey = countKeyOf(kind);
    if (!countKey) return false;
    Dictionary* progress = challenge->serializeProgressToDictionary();
    // Only the record as this writer knows it: its UUID, state and count.
    if (progress->count() != 3 || !progress->objectForKey("UUID") || !progress->objectForKey("state") ||
        !progress->objectForKey(countKey)) {
        return false;
    }
    if (markUuid) progress->setObject(String::create(kUuidMark), "UUID");
    progress->setObject(String::create(kStateMark), "state");
    progress->setObject(String::create(kCountMark), countKey);
    std::string element;
    if (!elementOf(Plist::toXml(progress), element, nullptr)) return false;
    // The UUID (when marked), then the state, then the count, each once: the order the keys are written in.
    std::string afterUuid, afterState, rest;
    // Unmarked, the UUID simply stays inside beforeState, which is why makePattern() can use that
    // piece as the whole head.
    if (!markUuid) {
        pattern.beforeUuid.clear();
        afterUuid = element;
    } else if (!splitOnce(element, kUuidMark, pattern.beforeUuid, afterUuid)) {
        return false;
    }
    if (!splitOnce(afterUuid, kStateMark, pattern.beforeState, afterState)) return false;
    if (!splitOnce(afterState, kCountMark, pattern.beforeCount, pattern.tail)) return false;
    // A mark that also stands once in an earlier piece would be copied into the records as literal
    // text, so such a pattern is refused. rest only receives output that is thrown away.
    return !splitOnce(pattern.beforeUuid, kStateMark, rest, rest) &&
           !splitOnce(pattern.beforeUuid, kCountMark, rest, rest) &&
           !splitOnce(pattern.beforeState, kCountMark, rest, rest);
}

void AdventureModeProgressWriter::makePattern(AdventureModeChallenge* challenge, RecordText& record) {
    // Set before anything can fail, so a record without a pattern is not tried again at each save;
    // updateRecord() then serializes it in full whenever it changes.
    record.patternTried = true;
    if (!countKeyOf(record.kind)) return;
    // Most records take their kind's pattern with their UUID: no document of their own is made. A UUID the
    // writer escapes gets a pattern of its own record.
    KindPattern& shared = _kindPatterns[static_cast<int>(record.kind)];
    // One attempt per kind for the writer's whole life, failed or not.
    if (!shared.tried) {
        shared.tried = true;
        shared.made = makeKindPattern(challenge, record.kind, true, shared);
    }
    KindPattern own;
    const bool plainUuid = writtenAsItIs(challenge->getUUID());
    if (shared.made && plainUuid) {
        record.head = shared.beforeUuid + challenge->getUUID() + shared.beforeState;
        record.middle = shared.beforeCount;
        record.tail = shared.tail;
    } else if (!plainUuid && makeKindPattern(challenge, record.kind, false, own)) {
        record.head = std::move(own.beforeState);
        record.middle = std::move(own.beforeCount);
        record.tail = std::move(own.tail);
    } else {
        return;
    }
    record.patterned = true;
}

// Records are matched to challenges by position, and kind and pattern are kept from the first
// visit. A stage's list therefore must not be reordered, nor a challenge replaced in place, unless
// clear() is called. changed is only ever raised here; the caller sets its starting value.
bool AdventureModeProgressWriter::updateRecord(AdventureModeChallenge* challenge, RecordText& record, bool& changed) {
    if (record.kind == Kind::Unread) record.kind = kindOf(challenge);
    const Mark mark = markOf(challenge, record.kind);
    if (record.written && mark == record.mark) return true;
    changed = true;
    if (!record.patternTried) makePattern(challenge, record);
    if (record.patterned) {
        // With state 2 and count 17 the text becomes head, "2", middle, "17", tail.
        record.text = record.head;
        record.text += std::to_string(mark.state);
        record.text += record.middle;
        record.text += std::to_string(mark.count);
        record.text += record.tail;
    } else if (!elementText(challenge, record.text, &_head)) {
        return false;
    }
    // Stored only once the text exists, so a failed record never passes for an up-to-date one.
    record.mark = mark;
    record.written = true;
    return true;
}

// Both go together, since the stage pointers in _stages are kept valid by the retained collection.
void AdventureModeProgressWriter::clear() {
    _collection.reset();
    _stages.clear();
}

// A null collection gives a document whose stagesData is empty. out is assigned only at the very
// end, so a failure leaves the caller's text as it was.
bool AdventureModeProgressWriter::progressText(AdventureModeChallengeCollection* collection, int lastActiveStageIndex,
                                               std::string& out) {
    if (collection != _collection.get()) {
        clear();
        _collection = collection;
    }
    // The stage list is read once per collection; stages added to it later are not seen until
    // clear().
    if (_stages.empty() && collection) {
        const int stages = collection->getNumOfStages();
        _stages.resize(static_cast<size_t>(stages));
        for (int s = 0; s < stages; ++s) {
            StageText& kept = _stages[static_cast<size_t>(s)];
            // A gap in the stage indices has no records, as in the collection's own dictionary.
            kept.stage = collection->getStageFromGlobalStageIndex(s);
            // The key is the global stage index, so stage 4 goes under "4" even when stage 3 is a
            // gap.
            kept.open = "\t\t<key>" + std::to_string(s) + "</key>\n\t\t<array>\n";
        }
    }
    size_t size = 0;
    for (StageText& kept : _stages) {
        if (!kept.stage) continue;
        Array* challenges = kept.stage->getChallenges();
        // An empty text means the stage was never joined, so a stage without challenges still gets
        // its empty array. A different number of challenges also forces a rejoin, since a removed
        // record would otherwise go unnoticed.
        bool changed = kept.records.size() != challenges->count() || kept.text.empty();
        kept.records.resize(challenges->count());
        for (size_t i = 0; i < kept.records.size(); ++i) {
            if (!updateRecord(static_cast<AdventureModeChallenge*>(challenges->objectAtIndex(i)), kept.records[i],
                              changed)) {
                // Everything is dropped because records before this one may already carry new
                // marks while the stage's text is still old. Kept, they would look unchanged at
                // the next save and the old text would be written.
                clear();
                return false;
            }
        }
        if (changed) {
            kept.text = kept.open;
            for (const RecordText& record : kept.records) kept.text += record.text;
            kept.text += "\t\t</array>\n";
        }
        size += kept.text.size();
    }
    // Still empty when each record came from a pattern, as makeKindPattern() passes no head; an
    // empty dictionary's document then supplies it.
    if (_head.empty()) {
        const std::string document = Plist::toXml(Dictionary::create());
        _head = document.substr(0, document.find(kDictOpen));
    }

    std::string text;
    text.reserve(size + _head.size() + 160);
    text += _head;
    text += "<dict>\n\t<key>lastActiveStageIndex</key>\n\t<string>";
    text += std::to_string(lastActiveStageIndex);
    text += "</string>\n\t<key>stagesData</key>\n\t<dict>\n";
    // A gap's text is empty and adds nothing.
    for (const StageText& kept : _stages) text += kept.text;
    text += "\t</dict>\n</dict>\n";
    text += kDocumentEnd;
    text += "\n";
    out = std::move(text);
    return true;
}

bool AdventureModeProgressWriter::write(AdventureModeChallengeCollection* collection, int lastActiveStageIndex,
                                        const std::string& path) {
    std::string text;
    if (path.empty() || !FileUtils::isAbsolutePath(path) || !progressText(collection, lastActiveStageIndex, text)) {
        return false;
    }
    // The path is captured by value because the callback may run after write() has returned. True
    // therefore means the text was handed over, not that it is on disk.
    BackgroundFileWriter::getInstance()->writeContent(path, std::move(text), [path](const std::string& content) {
        FileUtils::getInstance()->writeStringToFile(content, path);
    });
    return true;
}
