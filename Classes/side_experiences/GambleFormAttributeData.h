#pragma once
// One side bet ("gamble") of the gamble-form side experience: its number (its place in the side
// experience's list), whether the player has placed a bet on it, what it pays in bets per gamble and the kind
// of its condition. The kinds add their data in the subclasses; no record is placed when made or
// initialised again.

#include "base/Ref.h"

enum GAMBLE_FORM_GAMBLE_TYPE {
    // The result holds exactly a count of symbols of a type (GambleFormSymbolCountAttributeData).
    GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT = 0,
    // A symbol of a type stands at a cell (GambleFormSymbolPositionAttributeData).
    GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION = 1,
    // The spin has winning lines (GambleFormLineWinAttributeData).
    GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN = 2,
};

class GambleFormAttributeData : public qx::Ref {
public:
    static GambleFormAttributeData* create(int number, int factor, GAMBLE_FORM_GAMBLE_TYPE type);
    // Stores the three values and clears the placed flag.
    bool init(int number, int factor, GAMBLE_FORM_GAMBLE_TYPE type);

    int getGambleNumber() const { return m_nGambleNumber; }
    bool isPlaced() const { return m_bPlaced; }
    void setPlaced(bool placed) { m_bPlaced = placed; }
    int getPayoutFactor() const { return m_nPayoutFactor; }
    GAMBLE_FORM_GAMBLE_TYPE getGambleType() const { return m_eGambleType; }

protected:
    GambleFormAttributeData() = default;
    // The kinds' constructors preset their own type.
    explicit GambleFormAttributeData(GAMBLE_FORM_GAMBLE_TYPE type) : m_eGambleType(type) {}

private:
    int m_nGambleNumber = 0;
    bool m_bPlaced = false;
    int m_nPayoutFactor = 0;
    GAMBLE_FORM_GAMBLE_TYPE m_eGambleType = GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT;
};
