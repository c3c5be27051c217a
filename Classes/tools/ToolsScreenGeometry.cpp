/*
 * Gives the margin left of the centred 960-wide artwork: 88 for a 1136-wide window.
 */
#include "base/Director.h"
#include "tools/Tools.h"

float Tools::getLeftMargin() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    return (win.width - 960.f) * 0.5f;
}
