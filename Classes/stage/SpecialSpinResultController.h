#pragma once
// Spin results decided ahead of the reels: the batches of ready-made results the game server may queue
// for the open machine, and the one scripted first-run result per installation.
//
// Server queue: the machine asks once, when it opens, whether the queue is on for it and how many spins
// lie between two fetches. While it is on, every spin takes the oldest waiting result (its symbols force
// the three visible rows, its id replaces the odds id in the spin's report) and every `frequency` spins a
// new batch is fetched; a spin with nothing queued is random. A result serves exactly one spin.
//
// First run: at the first symbol lookup ever, one of the 14 sets of "FirstExperienceResultSets.plist"
// (package) is chosen and copied to "FirstExperienceResultSetChosen.plist" (writable folder), and the
// lifetime spin (1 or 2) that plays it is stored under "FIRST_EXPERIENCE_RESULT_SPIN_NUMBER_KEY"; the set
// plays on that spin on the "retro" machine only. -1 means it never plays.
//
// Every reply is checked where it arrives: a result whose symbol is not a symbol number (0-9, 11-15, or
// 17 for "draw at random") ends the reading of its batch, so nothing out of range ever reaches the reels;
// a result of fewer than 15 symbols leaves its missing cells random.
//
// Ownership: create() hands the caller the only reference (not autoreleased). Rendering thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
class String;
}  // namespace qx

class QXQueue;

class SpecialSpinResultController : public qx::Ref {
public:
    static constexpr int kNoForcedSymbol = 17;
    static constexpr int kCells = 15;
    static constexpr int kMaxQueueSize = 100;
    static constexpr int kDefaultPollFrequency = 8;
    static constexpr int kFirstRunSets = 14;
    static constexpr const char* kFrequenciesEndpoint = "spin/getspinresultspollfrequencies.php";
    static constexpr const char* kQueueEndpoint = "spin/getspinresultsqueue.php";
    static constexpr const char* kFrequenciesTag = "FREQ_SPIN_RESULTS";
    static constexpr const char* kQueueTag = "SPIN_RESULTS";
    static constexpr const char* kResultSetsFile = "FirstExperienceResultSets.plist";
    static constexpr const char* kChosenSetFile = "FirstExperienceResultSetChosen.plist";
    static constexpr const char* kChosenSetKey = "FIRST_EXPERIENCE_RESULT_SET_KEY";
    static constexpr const char* kSpinNumberKey = "FIRST_EXPERIENCE_RESULT_SPIN_NUMBER_KEY";
    static constexpr const char* kFirstRunTheme = "retro";

    static SpecialSpinResultController* create();
    ~SpecialSpinResultController() override;
    bool init();

    void pollServerForFrequenciesOfSpinResultsPoll();
    void responseFrequenciesOfSpinResultsPoll(qx::Ref* reply);
    void pollServerForSpinResults();
    void responseSpinResults(qx::Ref* reply);

    // Around the fill of the reels of one spin.
    void reportSpinGenerationStarts();
    void reportSpinGenerationEnds();
    bool isCurrentSpinResultsTakenFromServerQueue() const;
    qx::String* getCurrentSpinResultsID() const { return m_pCurrentSpinResultsID; }

    bool isServerQueueEnabled() const { return m_bServerQueueEnabled; }
    int getPollFrequency() const { return m_nPollFrequency; }
    int getSpinsUntilPoll() const { return m_nSpinsUntilPoll; }
    int getQueuedResultsCount() const;

    // The forced symbol number of a visible cell (row 0 top to 2 bottom, reel 0 to 4) for the spin being
    // filled, or kNoForcedSymbol.
    static int getSymbolIdxRow(int row, int reel);

    // While one is alive, the chosen first-run set's file is looked at once, at the first lookup, instead of
    // at every cell: what a reel fill (the 15 cells of a spin in one call) wants. A set the game chooses
    // meanwhile is read at the next lookup. An inner batch adds nothing to the outer one.
    class LookupBatch {
    public:
        LookupBatch();
        ~LookupBatch();
        LookupBatch(const LookupBatch&) = delete;
        LookupBatch& operator=(const LookupBatch&) = delete;

    private:
        bool _outer = false;
    };
    // The scripted first-run spin never plays (the player's data came from the server).
    static void disableFirstExperienceSpin();
    // While the first-run set is still to be chosen, reads the package's sets now (a machine shows), so the
    // first spin's fill, which draws the choice, does not parse the file.
    static void readFirstRunSetsAhead();

private:
    SpecialSpinResultController() = default;
    void setCurrentResult(qx::Array* symbols, qx::String* id);

    QXQueue* m_pSpinResultsQueue = nullptr;
    QXQueue* m_pSpinResultIdsQueue = nullptr;
    int m_nPollFrequency = 2147483647;
    int m_nSpinsUntilPoll = 2147483647;
    bool m_bServerQueueEnabled = false;
    qx::String* m_pCurrentSpinResultsID = nullptr;

    // The result of the spin being filled (shared: the lookups are static).
    static qx::Array* o_currentSpinResults;
};

// Whether the first-run choice is still to be made (no stored spin number, or no readable chosen set).
bool shouldCreateResultSetAndSpinNumber();
// Chooses the first-run set and its lifetime spin (1 or 2), and keeps both.
void createResultSetAndSpinNumber();
