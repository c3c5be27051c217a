// The one lobby operation still to come: the featured promotion a promotion record asks for. It keeps its
// final name so the offers at entry can call it; it changes nothing yet.

#include "lobby/StageSelectLayer.h"

using namespace qx;

// ---- offers and popups ----------------------------------------------------------------------------

void StageSelectLayer::loadFeaturedPromo() {}
