#pragma once
// Writes a map's progress file ("lastActiveStageIndex" and "stagesData", the property list the collection's
// saveProgressDataToProgressDictionary makes) through the background file writer, and keeps the text of
// each progress record between saves: a record is written again only when its challenge changed its state
// or progress, and a counting challenge's record is then filled in from a pattern made once, so the save
// after each counted event of a run costs little more than joining the file's text. A change is seen from
// the challenges themselves (state, count, found items), whoever made it; a challenge of a kind it cannot
// read is written every time. Game thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "base/Ref.h"

class AdventureModeChallenge;
class AdventureModeChallengeCollection;
class AdventureModeStage;

class AdventureModeProgressWriter {
public:
    AdventureModeProgressWriter();
    ~AdventureModeProgressWriter();
    AdventureModeProgressWriter(const AdventureModeProgressWriter&) = delete;
    AdventureModeProgressWriter& operator=(const AdventureModeProgressWriter&) = delete;

    // The whole file's text for the collection (what was kept for another collection is dropped); false,
    // text unchanged, when a record could not be written.
    bool progressText(AdventureModeChallengeCollection* collection, int lastActiveStageIndex, std::string& text);
    // progressText written to path in the background; false when nothing was written.
    bool write(AdventureModeChallengeCollection* collection, int lastActiveStageIndex, const std::string& path);
    // Forgets the kept text (the next save writes every record).
    void clear();

private:
    // What a progress record holds besides the UUID.
    struct Mark {
        int state = -1;
        int count = 0;
        size_t items = 0;
        bool known = false;
        bool operator==(const Mark& other) const {
            return known && other.known && state == other.state && count == other.count && items == other.items;
        }
    };
    // The exact classes whose records it reads; any other is written every time.
    enum class Kind { Unread, Other, EventCount, SymbolCount, BonusScore, FindItem };
    struct RecordText {
        Kind kind = Kind::Unread;
        Mark mark;
        bool written = false;
        // A counting record's text around its state and its count, once made.
        bool patterned = false;
        bool patternTried = false;
        std::string head, middle, tail;
        std::string text;
    };
    struct StageText {
        AdventureModeStage* stage = nullptr;  // held by the retained collection; none for a gap
        std::string open;
        std::vector<RecordText> records;
        // Its key, array and records as they go into the file; made again when a record changed.
        std::string text;
    };
    // A counting kind's record around its UUID, state and count, made once from its first record: every
    // record of the kind has the same keys, so only the three texts differ between them.
    struct KindPattern {
        bool tried = false;
        bool made = false;
        std::string beforeUuid, beforeState, beforeCount, tail;
    };
    static constexpr int kKinds = 6;
    static Kind kindOf(const AdventureModeChallenge* challenge);
    // The key of a counting kind's count; none for another kind.
    static const char* countKeyOf(Kind kind);
    static Mark markOf(const AdventureModeChallenge* challenge, Kind kind);
    // The record's element as the property-list writer makes it; false when it could not.
    static bool elementText(AdventureModeChallenge* challenge, std::string& text, std::string* documentHead);
    void makePattern(AdventureModeChallenge* challenge, RecordText& record);
    // The pattern from this record, its UUID marked or kept; false when the record is not one of three keys
    // in that order.
    static bool makeKindPattern(AdventureModeChallenge* challenge, Kind kind, bool markUuid, KindPattern& pattern);
    // False when the record could not be written; changed tells whether its text is new.
    bool updateRecord(AdventureModeChallenge* challenge, RecordText& record, bool& changed);

    // Retained, so that another collection never takes its address while the kept text is its own.
    qx::RefPtr<AdventureModeChallengeCollection> _collection;
    std::vector<StageText> _stages;
    std::string _head;
    KindPattern _kindPatterns[kKinds];
};
