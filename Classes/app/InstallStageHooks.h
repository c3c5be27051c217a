#pragma once
// Fills the slot stage's hooks (stage/StageHooks.h) with the folders above it: the bonus games, the features'
// screens, the VIP lounge, the adventure challenges and the seasonal events. GameApplication's constructor
// calls it, so every stage the application opens finds them filled.

void installStageHooks();
