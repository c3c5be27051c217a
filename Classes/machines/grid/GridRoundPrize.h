#pragma once
// A grid machine's round win on the owed-prizes record, from the bet's charge to the round's payment: owed as
// it grows (a stop leaves it owed, paid at the next launch), paid once at the round's end with the record's
// removal. A round a launch paid after a stop owes and pays nothing more. Simulated rounds write nothing to
// the store: their win is paid as it stands. Game thread only.

#include <string>

#include "data/Wallet.h"

class GridRoundPrize {
public:
    // Whether the round is open, and whether a launch paid it.
    bool isOpen() const { return !m_sId.empty(); }
    bool wasPaidAtLaunch() const { return m_bPaidAtLaunch; }

    // A new round of the theme: a round a stop left owed keeps its record, the new one owes under a fresh id.
    void open(const std::string& theme);
    // What the open round owes now, queued into the caller's next commit; false when nothing changed (no
    // round, a launch paid it, the same amount, or an amount that is no credit: logged with who, and what was
    // owed stays).
    bool queue(double owed, bool blackDiamonds, const char* who);
    // The round's end: pays what is owed with the record's removal (nothing when nothing is), and closes it.
    void pay(const char* source);
    // A simulated round's end: its win paid as it stands, nothing stored; the round closes.
    void payUnrecorded(double win, bool blackDiamonds, const char* source);

private:
    void close();

    std::string m_sId;
    // The record has been written (a record no longer owed then was paid by a launch after a stop).
    bool m_bOwing = false;
    bool m_bPaidAtLaunch = false;
};
