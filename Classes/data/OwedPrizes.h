#pragma once
// The prizes the player has earned and not been paid yet. A prize is owed from the store commit that earns
// it and paid in one commit with its removal, so at any stop of the app it is either owed or paid, never
// both and never neither; what a stopped app still owed is paid at the next launch, once.
//
// Kept in the key-value store under kKey as one JSON object, id -> {"coins": n, "gems": n,
// "blackDiamonds": n, "source": text}. The record is read through the stored-text parser and every amount
// through the wallet's checks: a prize whose amounts are not finite, whole counts within the wallet's limit
// is dropped (logged) and a text that does not read counts as no prize, so a damaged record never pays
// twice or corrupts the wallet; the next write replaces it with a well-formed one. Game thread only.
//
// Owing: owe() queues the record in the store without committing it, and the caller's very next commit
// (the flush or the atomic write of whatever earns the prize) carries it: the store commits every queued
// change in one record. So owe() is called right before the step that earns the prize, and withdraw() undoes
// it when that step turned out to write nothing.

#include <string>
#include <vector>

#include "data/Wallet.h"

class OwedPrizes {
public:
    static constexpr const char* kKey = "owedPrizes";

    struct Prize {
        std::string id;
        Wallet::Credit credit;
        std::string source;
    };

    OwedPrizes() = delete;

    // A credit of nothing (or with an amount the wallet's checks refuse) owes nothing. An id names one
    // prize: while it is owed, a second owe of it changes nothing (logged), so an earning step that runs twice
    // never owes twice.
    static void owe(const std::string& id, const Wallet::Credit& credit, const std::string& source);
    // A prize shown by a step that commits nothing else (a chest opened, a reward screen shown): owed under a
    // fresh id of the prefix in a commit of its own. Answers the id.
    static std::string oweCommitted(const std::string& prefix, const Wallet::Credit& credit, const std::string& source);
    // A prize that grows while it is earned (a run's total, win by win): what it owes becomes credit, whether
    // it was owed before or not (queued, as owe()). A credit of nothing withdraws it; one with an amount the
    // wallet's checks refuse keeps what was owed (logged). True when the record changed (an unchanged amount
    // queues nothing, so a caller may commit only then).
    static bool oweTotal(const std::string& id, const Wallet::Credit& credit, const std::string& source);
    // The prize is no longer owed (queued, as owe()); false when it was not.
    static bool withdraw(const std::string& id);

    // A prize whose earning is recorded outside the store (a progress file the background writer writes after
    // the commit, a reply the server sends again) may be earned again after a stop: the file or the reply
    // still holds it open. Such a prize is owed under the id of its earning (the map's chapter, the challenge),
    // and the owe marks that earning in the store for good, queued with the owed record (as owe()): an earning
    // marked owes nothing again, whether its prize was paid since or not. A credit of nothing (or one the
    // wallet's checks refuse) owes and marks nothing. True when the earning's prize is owed after the call.
    static bool oweEarning(const std::string& earningId, const Wallet::Credit& credit, const std::string& source);
    // The earning's mark: its prize was owed once, and is owed or paid.
    static bool isEarned(const std::string& earningId);
    // The store key of an earning's mark.
    static std::string earnedKey(const std::string& earningId);

    // An id for a new instance of a prize that recurs (a run's total, a bonus game's win): prefix + "." + the
    // first serial from 1 not owed, so a prize a stop left owed is never written over by the next one.
    static std::string freshId(const std::string& prefix);

    static bool isOwed(const std::string& id);
    // What the prize credits; all 0 when it is not owed.
    static Wallet::Credit owedCredit(const std::string& id);
    // Every prize owed, in id order.
    static std::vector<Prize> owed();

    // Credits the prize and removes its record in one commit, together with the caller's records (a flag the
    // payment goes with). False when it is not owed or the commit failed (then it stays owed, nothing paid).
    static bool pay(const std::string& id, const char* source, const Wallet::Records& with = {});
    // The launch: every prize still owed is paid, each with the records recordsFor(id) gives (null: none).
    // Answers the prizes paid, for the game to tell the player.
    using RecordsFor = Wallet::Records (*)(const std::string& id);
    static std::vector<Prize> payAtLaunch(RecordsFor recordsFor = nullptr);
};
