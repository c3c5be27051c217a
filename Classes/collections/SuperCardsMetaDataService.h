#pragma once
// The super-card catalogue held in memory: the dictionary read from the package file
// "super_cards_info.plist" (SuperCardsTools describes its layout), made on the first catalogue query and kept
// for the process. Every query walks this dictionary afresh, so a catalogue put in with
// setSuperCardsMetaData shows in the next query. Game thread only.
//
// Album updates: a new service asks "getsupercardsupdates.php" once for changes to the albums. The reply's
// "super_cards_album_updates" is the JSON text of an object of album name to changes ("isActive" and
// "isVipAlbum" booleans, "description" text, "defaultWeightOdds" a number from 0, of which the integer part
// is kept). Changes apply to the active albums only, key after key, and only in memory: the package file is
// the catalogue again at the next start. A member of another type, or a negative or oversized weight, is left
// out (logged). A reply that cannot be read (the body not a JSON object, the member not a string) puts the
// package file's catalogue back; one whose text is not a JSON object is dropped (logged). A status other than
// 200, no member, null, or an empty object or array change nothing.

#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class SuperCardsMetaDataService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "getsupercardsupdates.php";
    static constexpr const char* kReplyTag = "POLL_SERVER_FOR_SUPER_CARDS_UPDATES";

    // Made with create() on the first call; the singleton keeps one reference.
    static SuperCardsMetaDataService* sharedService();
    // Drops the singleton's reference; the next sharedService() reads the package file again.
    static void releaseSharedService();
    // Autoreleased; its catalogue a fresh copy of the package file; it asks the server for album updates.
    static SuperCardsMetaDataService* create();

    bool init();
    // The package file read again, replacing what is held.
    void loadDefaults();
    // May be nothing (the catalogue is then empty).
    virtual qx::Dictionary* getSuperCardsMetaData() const;
    void setSuperCardsMetaData(qx::Dictionary* metadata);

    void pollServerForSuperCardsUpdates();
    void responseSuperCardsUpdates(qx::Ref* reply);
    // Every entry of that name in the catalogue's "albums" takes the changes; nothing changes when an entry
    // of the list is not a dictionary.
    void applyChangesToAlbum(const std::string& name, qx::Dictionary* changes);

    ~SuperCardsMetaDataService() override;

protected:
    SuperCardsMetaDataService() = default;

private:
    qx::Dictionary* _metadata = nullptr;
};
