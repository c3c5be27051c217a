/*
 * Saves the three global factors, overwrites them, later restores them.
 */
#include "ScaledLayout.h"

#include "data/ShellGlobals.h"

ScaledLayout::ScaledLayout(float factor) {
    _saved[0] = g_rX;
    _saved[1] = g_rY;
    _saved[2] = g_rScale;
    g_rX = g_rY = g_rScale = factor;
}

// Nested instances must end in reverse order.
ScaledLayout::~ScaledLayout() {
    g_rX = _saved[0];
    g_rY = _saved[1];
    g_rScale = _saved[2];
}
