#pragma once
// The desktop's stand-in for the Java half's package unpacking (Tools.unzip): the archive the game
// downloaded is unpacked with libzip into the package's asset folder, and the game hears the end through
// its notification entry, as from the phone: the finished notification name with the tag, or
// "ASYNC_UNZIP_FAILED" with the tag.
//
// An archive is unpacked whole or not at all: every entry is checked first, and one that would land
// outside the folder (an absolute name, a ".." step, a symbolic link) refuses the whole archive. The
// entries go to a staging folder beside the target that takes the target's place only when every file is
// written, so a folder that is there is a complete package. The archive is deleted afterwards.

#include <string>

namespace host {

// Unpacks archive into folder as described above; on failure returns false with a reason and leaves
// folder as it was.
bool unpackArchive(const std::string& archive, const std::string& folder, std::string& reason);

// Registers the stand-in of "unzip" of com/kestrova/quorvex/utils/Tools. The work runs on a thread of its
// own, as the Java half's does, and the call returns once the notification is handed to the game.
void registerUnzipStandIn();

}  // namespace host
