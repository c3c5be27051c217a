#pragma once
// The game's number holder is the engine's: one value held as a 32-bit int, a double and a 64-bit int
// (cut toward zero), copied from its int value alone. The player data store writes it into JSON as a
// number. One type, so that a dictionary made by game code and one read by the JSON converter agree.

#include "data/Number.h"

using Number = qx::Number;
