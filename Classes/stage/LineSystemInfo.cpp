/*
 * Fills a payline cell by cell in call order and reads it back by a reel index from 0. After
 * storing 6, 7, 8, 9, 10, index 0 returns 6, the middle row of the first reel.
 */
#include "stage/LineSystemInfo.h"

#include "data/SmartLogger.h"

LineSystemInfo* LineSystemInfo::create() {
    return qx::createWith(new (std::nothrow) LineSystemInfo());
}

bool LineSystemInfo::init() {
    if (!Node::init()) return false;
    cellCount = 0;
    lines = 2;
    color = qx::Color3B::BLACK;
    for (int& cell : cells) cell = 0;
    return true;
}

void LineSystemInfo::setLineSystemInfo(int cell) {
    if (cellCount >= kReels) {
        SmartLogger::log("LineSystemInfo::setLineSystemInfo - the payline has its %d cells already", kReels);
        return;
    }
    // The check above keeps cellCount below kReels here.
    cells[cellCount++] = cell;
}

int LineSystemInfo::getLineSystemInfo(int reel) const {
    if (reel < 0 || reel >= kReels) {
        SmartLogger::log("LineSystemInfo::getLineSystemInfo - no reel %d", reel);
        return 0;
    }
    return cells[reel];
}

void LineSystemInfo::initInfo() {
    for (int& cell : cells) cell = 0;
}
