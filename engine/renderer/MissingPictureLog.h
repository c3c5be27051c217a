#pragma once
// The pictures (and sprite frames, and the files the game builds pictures from: a sprite effect's shader) already
// reported missing. An animation whose frames are not on the device asks for them again every frame; each is
// logged the first time only, so the log keeps its other lines.
// Emptying the texture or sprite-frame cache forgets them: a package may have brought them since.
// Any thread (the texture cache decodes on a worker).

#include <string>

namespace qx {

class MissingPictureLog {
public:
    MissingPictureLog() = delete;

    // True the first time this report (what) is made of this name since the last forget().
    static bool firstReport(const char* what, const std::string& name);
    static void forget();
};

}  // namespace qx
