#pragma once
// Native stand-ins for every Java method the game calls, answered from the host's options; the file work
// and the player-data backup are DeviceStorageStandIn's. A session fails on any call that finds no stand-in
// (the log line ending in JniHelper::NO_STAND_IN), so a method the game starts calling is added here.
//
// Dialogs the player answers on the phone (the e-mail dialog, the data-restore dialog, the testers' text
// entries, the exit-tournament dialog) are answered as the session script says (its `answer` command):
// the stand-in logs the dialog and, when an answer is waiting for that dialog, gives it once, through the
// game's own callback, from a thread of its own, as the Java half calls back from its threads. Without an
// answer the dialog is left open, as when the player does nothing. Restarts and the feedback screens are
// logged.
//
// The billing: purchaseItem succeeds at once and calls the Google Play purchase entry from a thread of its
// own with a receipt it makes. `answer purchaseItem cancel` makes the next purchase a cancelled one,
// `twice` delivers it twice (as a billing whose acknowledgement was lost), `amazon` delivers it through
// the Amazon entry.
//
// The ads: the Java ads helper always has a video and no plain ad or offer wall; `answer nativePlayVideoAd
// completed` (or `failed`) makes the next video open and close, watched to its end (or not), reported
// through the helper's natives from a thread of its own; with --videos-complete a video with no answer waiting is
// watched to its end too. The two ad networks' bridges have every ad cached.
//
// The social network: `answer loginFB LOGIN` makes the next login succeed (the Java half reports "LOGIN"
// through the native connectionStatusUpdate from a thread of its own, and answers "connected" from then on),
// `answer loginFB CANCELED` makes it fail; without an answer the login screen stays open. The image saver
// answers saved and writes nothing to a gallery; the rating library counts the moments and never prompts.

#include <string>

#include "HostOptions.h"

namespace host {

void registerJavaHalfStandIns(const HostOptions& options);

// The answer the next opening of that dialog (the Java method's name, "showEmailDialog") gets, or how the
// next purchaseItem or nativePlayVideoAd goes. False for a method that is not a dialog the host can answer,
// or an unknown way for a purchase or a video.
bool setDialogAnswer(const std::string& method, const std::string& answer);
// The dialogs the host can answer, for the script's error message.
std::string answerableDialogs();

}  // namespace host
