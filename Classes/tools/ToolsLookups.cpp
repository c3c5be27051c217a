// The label-fitting scale, fixed lookups of the machines and the switches of Tools.

#include <algorithm>
#include <array>
#include <cfloat>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The machines whose remaining-free-spins banner shows no background image.
const std::array<const char*, 11> kFreeSpinBannerWithoutBackground = {{
    "mighty_zeus",
    "four_pandas",
    "mad_scatter",
    "purple_magic",
    "three_dragons",
    "phoenix_synergy",
    "leopards_secret",
    "space_adventures",
    "luxurious_ladies",
    "frozen_christmas",
    "romance_of_three_kingdoms",
}};

}  // namespace

// ---- layout and lookups ----------------------------------------------------------------------------------

float Tools::getLabelScaleByContainerMaxWidth(float maxWidth, LabelBMFont* label, bool allowUpscale) {
    // With FLT_MAX as the height limit the height ratio is huge, so the width decides: a label of
    // 400 by 50 and a maxWidth of 200 gives 0.5.
    return getLabelScaleByContainerMaxWidth(maxWidth, FLT_MAX, label, allowUpscale);
}

// Returns the one scale at which the label fits both limits, taking the smaller ratio: 400 by 50
// into 200 by 100 gives 0.5 and 2, so 0.5. A null label gives 1. The scale is only returned; the
// caller applies it.
float Tools::getLabelScaleByContainerMaxWidth(float maxWidth, float maxHeight, LabelBMFont* label, bool allowUpscale) {
    if (!label) return 1.f;
    const Size size = label->getContentSize();
    // An empty text can have no width; the neutral 1 avoids a division by zero. It still takes
    // part in the minimum below, so such a label is not enlarged even with allowUpscale.
    const float byWidth = size.width > 0.f ? maxWidth / size.width : 1.f;
    const float byHeight = size.height > 0.f ? maxHeight / size.height : 1.f;
    float scale = std::min(byWidth, byHeight);
    if (!allowUpscale && scale > 1.f) scale = 1.f;
    // Only a negative limit leads here; the label then shrinks to almost nothing instead of being
    // mirrored by a negative scale.
    if (scale < 0.f) scale = 0.01f;
    return scale;
}

float Tools::getSymbolSize() {
    return 150.f;
}

// Gives 0 for the listed themes and 1 for any other, an empty or unknown one included. The match
// is exact and case-sensitive.
int Tools::getFreeSpinMultiply(const std::string& theme) {
    const bool withoutBackground =
        std::any_of(kFreeSpinBannerWithoutBackground.begin(), kFreeSpinBannerWithoutBackground.end(),
                    [&theme](const char* tag) { return theme == tag; });
    return withoutBackground ? 0 : 1;
}

// The result tells whether the picture loaded, not whether the sprite changed: a null sprite with
// a loadable path still returns true. On an empty path or a failed load the sprite keeps its old
// picture and scale.
bool Tools::loadImageFileIntoSprite(Sprite* sprite, const std::string& path) {
    Sprite* loaded = path.empty() ? nullptr : Sprite::create(path);
    if (loaded && sprite) {
        // The box must be read before the frame is swapped, because it carries the old size and
        // scale. A box of 100 by 50 and a new picture of 200 by 200 give scales of 0.5 and 0.25.
        const Size box = sprite->getBoundingBox().size;
        sprite->setDisplayFrame(loaded->displayFrame());
        const Size content = sprite->getContentSize();
        // The picture takes exactly the place of the old one, whatever its own size.
        if (content.width > 0.f) sprite->setScaleX(box.width / content.width);
        if (content.height > 0.f) sprite->setScaleY(box.height / content.height);
    }
    return loaded != nullptr;
}

// ---- switches and stubs ----------------------------------------------------------------------------------

bool Tools::isCurrentBaseApiUrlGlobalValueSetToProductionServer() {
    return AppSettings::getBaseApiUrlAsEnum(g_baseApiUrl) == BASE_API_URL_PRODUCTION;
}

bool Tools::areAdsDisabled() {
    return false;
}

void Tools::clearAppData() {}

int Tools::numOfFilesInFolder(const std::string& folder) {
    (void)folder;
    return 0;
}
