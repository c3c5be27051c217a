#pragma once
// One piece of the diamond cutter: a thrown diamond (size level 3), its halves (2) and quarters (1), or the
// sack (level 0), of a kind: DIAMONDS_MATCH_BONUS_DIAMONDS.

#include <string>

#include "sprites/Sprite.h"

enum DIAMONDS_MATCH_BONUS_DIAMONDS {
    DIAMOND_BLUE = 0,
    DIAMOND_GREEN = 1,
    DIAMOND_PINK = 2,
    DIAMOND_SACK = 3,
};

class Diamond : public qx::Sprite {
public:
    // Autoreleased, from an image file; nullptr when the file cannot be loaded.
    static Diamond* create(const std::string& file);
    static Diamond* create(const char* file);

    bool initWithFile(const std::string& file) override;
    ~Diamond() override;

    int getSizeLevel() const { return m_nSizeLevel; }
    void setSizeLevel(int level) { m_nSizeLevel = level; }
    DIAMONDS_MATCH_BONUS_DIAMONDS getKind() const { return m_eKind; }
    void setKind(DIAMONDS_MATCH_BONUS_DIAMONDS kind) { m_eKind = kind; }

protected:
    Diamond() = default;

    int m_nSizeLevel = 3;
    DIAMONDS_MATCH_BONUS_DIAMONDS m_eKind = DIAMOND_BLUE;
};
