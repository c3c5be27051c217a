#pragma once
// The books of a session's money, kept from the wallet's own reports of its changes (Wallet's change
// listener) from before the launch to the end: for each currency the value before the launch, what the
// launch's load put in its place, what the session's own set commands put (set-coins and the like: test
// steps, no earning or spending of the game's), and the game's credits and charges. At the end the value
// before + the load + the sets + the credits - the charges must be both the value the wallet shows and the
// value the store keeps for the next launch; a currency that does not reconcile names itself, the books and
// both values.

#include <functional>
#include <string>
#include <vector>

namespace host {

class MoneyLedger {
public:
    struct Books {
        double before = 0.0;
        double loaded = 0.0;
        double sets = 0.0;
        double credits = 0.0;
        double charges = 0.0;  // positive: what was taken
        double expectedEnd() const { return before + loaded + sets + credits - charges; }
    };

    // Listens from here (the wallet as it stands is the value before) until destroyed.
    MoneyLedger();
    ~MoneyLedger();
    MoneyLedger(const MoneyLedger&) = delete;
    MoneyLedger& operator=(const MoneyLedger&) = delete;

    // The changes made inside step are the session's own sets.
    void countAsSets(const std::function<void()>& step);

    const Books& books(int currency) const;

    // One line for each currency that does not reconcile, "" for none.
    std::vector<std::string> mismatches() const;
    // The books of every currency, for the run's output.
    std::string text() const;
    // What is owed at the end, every currency ("coins,gems,black diamonds"), the coins with that many
    // decimals (a kill's line gives them to the cent, as the wallet keeps them).
    static std::string owedText(int coinDecimals = 0);

private:
    Books _books[3];
    bool _inSets = false;
};

}  // namespace host
