#include "events/WorldCupGallery.h"

bool WorldCupGallery::init() {
    return initWithCollection(kCollectionTag, "WorldCupGallery", "worldcup_gallery", true, kBackTag, kContinueTag);
}
