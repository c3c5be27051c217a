#pragma once
// The super-card catalogue held in memory: the dictionary read from the package file
// "super_cards_info.plist" (SuperCardsTools describes its layout), made on the first catalogue query and kept
// for the process. Every query walks this dictionary afresh, so a catalogue put in with
// setSuperCardsMetaData shows in the next query. Game thread only.

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class SuperCardsMetaDataService : public qx::Ref {
public:
    // Made with create() on the first call; the singleton keeps one reference.
    static SuperCardsMetaDataService* sharedService();
    // Drops the singleton's reference; the next sharedService() reads the package file again.
    static void releaseSharedService();
    // Autoreleased; its catalogue a fresh copy of the package file.
    static SuperCardsMetaDataService* create();

    bool init();
    // The package file read again, replacing what is held.
    void loadDefaults();
    // May be nothing (the catalogue is then empty).
    virtual qx::Dictionary* getSuperCardsMetaData() const;
    void setSuperCardsMetaData(qx::Dictionary* metadata);

    ~SuperCardsMetaDataService() override;

protected:
    SuperCardsMetaDataService() = default;

private:
    qx::Dictionary* _metadata = nullptr;
};
