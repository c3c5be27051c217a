/*
 * Counts a timed pack offer down in whole seconds and keeps the label on its picture in step.
 * start takes the durations from the record; tick then lowers one shared counter, which runs on
 * below zero to measure the post duration. Without the label's font the count still runs and ends.
 */
#include "store/promotions/PackOfferCountdown.h"

#include <cstdio>

#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "sprites/Sprite.h"
#include "store/inbox/PackPromoData.h"
#include "store/promotions/PackOfferElements.h"
#include "tools/Tools.h"

using namespace qx;

std::string PackOfferCountdown::textOf(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // For example, 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, so "1:02:05".
    // Hours are not wrapped at 24.
    std::snprintf(text, sizeof text, "%01d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

bool PackOfferCountdown::start(PackPromoData* record, Sprite* picture, const PackOfferLayout& layout) {
    if (!record || !record->timed || !picture) return false;
    _timed = true;
    _secondsLeft = record->timerDuration;
    _postDuration = record->timerPostDuration > 0 ? record->timerPostDuration : 0;
    const Size size = picture->getContentSize();
    _maxWidth = 0.07f * size.width;
    if (Sprite* background = Sprite::create(Tools::imageNameForName(kBackground))) {
        background->setPosition(Vec2(layout.timerBackground.x * size.width, layout.timerBackground.y * size.height));
        picture->addChild(background, 90);
    } else {
        SmartLogger::log("PackOfferCountdown - no picture %s", kBackground);
    }
    _label = LabelBMFont::create("00:00:00", Tools::fontNameForName(kFont));
    if (_label) {
        _label->setPosition(Vec2(layout.timerLabel.x * size.width, layout.timerLabel.y * size.height));
        picture->addChild(_label, 100);
    } else {
        SmartLogger::log("PackOfferCountdown - no font %s", kFont);
    }
    refreshTimerText();
    return true;
}

void PackOfferCountdown::refreshTimerText() {
    if (!_label) return;
    _label->setString(textOf(_secondsLeft));
    _label->setScale(Tools::getLabelScaleByContainerMaxWidth(_maxWidth, _label, false));
}

PackOfferCountdown::Tick PackOfferCountdown::tick() {
    if (!_timed) return Tick::Idle;
    const int before = _secondsLeft;
    if (before > 0) {
        _secondsLeft = before - 1;
        refreshTimerText();
        return Tick::Running;
    }
    // With a post duration of 2, the ticks that find 0 and -1 return Running. The tick that finds
    // -2 returns Ended and leaves the counter there, so later ticks end here too.
    if (before <= -_postDuration) return Tick::Ended;
    _secondsLeft = before - 1;
    return Tick::Running;
}
