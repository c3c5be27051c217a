/*
 * Draws values from two fixed weighted tables. The number of picks is drawn once in init and kept,
 * while a tap value is drawn anew and leaves the object unchanged.
 */
#include "bonus/arcade/BonusOddsManager.h"

#include <new>

#include "tools/RandomSource.h"

const BonusOddsManager::Table& BonusOddsManager::picksTable() {
    static const Table table = {{{10, 5}, {13, 8}, {18, 3}, {20, 2}, {25, 1}}};
    return table;
}

const BonusOddsManager::Table& BonusOddsManager::tapValueTable() {
    static const Table table = {{{30, 4}, {40, 8}, {50, 3}, {70, 2}, {110, 1}}};
    return table;
}

// Copies the weights into a plain array for weightedIndex and maps the index back to its value. In
// the picks table 13 comes up 8 times in 19, about 42%.
int BonusOddsManager::drawFrom(const Table& table) {
    int weights[kTableSize];
    for (size_t i = 0; i < kTableSize; ++i) weights[i] = table[i].weight;
    const int index = RandomSource::weightedIndex(weights, kTableSize);
    return table[index < 0 ? 0 : static_cast<size_t>(index)].value;
}

BonusOddsManager* BonusOddsManager::create() {
    auto* manager = new (std::nothrow) BonusOddsManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

bool BonusOddsManager::init() {
    picks = drawFrom(picksTable());
    return true;
}

int BonusOddsManager::getWeightedTapValue() const {
    return drawFrom(tapValueTable());
}
