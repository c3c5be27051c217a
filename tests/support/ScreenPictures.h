#pragma once
// What a test of a screen opened through openScreenWhenDecoded checks: the pictures the screen declares cover
// those it shows once built. A picture left out of the list would be decoded on the game thread in the frame
// that shows the screen.
//
//   EXPECT_EQ(qxtest::undeclaredPictures(screen, Screen::pictures()), std::vector<std::string>());

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "nodes/Node.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"

namespace qxtest {

// The pictures the sprites under `screen` show that are not among `declared` (names as the screen makes its
// sprites of), in the order met; the pictures shown are counted in `shown` when given. A label reads its font's
// pages as it first draws (on a device, in the frame that shows the screen): a page neither declared nor loaded
// already is reported too, and not counted as shown.
inline std::vector<std::string> undeclaredPictures(qx::Node* screen, const std::vector<std::string>& declared,
                                                   size_t* shown = nullptr) {
    std::set<std::string> names;
    for (const std::string& name : declared) names.insert(qx::FileUtils::getInstance()->fullPathForFilename(name));
    std::vector<std::string> undeclared;
    size_t count = 0;
    std::function<void(qx::Node*)> walk = [&](qx::Node* node) {
        if (auto* label = dynamic_cast<qx::LabelBMFont*>(node)) {
            for (const std::string& page : qx::BMFontConfiguration::pagePicturesOf(label->getFntFile())) {
                if (!names.count(page) && !qx::TextureCache::getInstance()->loadedImage(page))
                    undeclared.push_back(page);
            }
            return;
        }
        auto* sprite = dynamic_cast<qx::Sprite*>(node);
        if (sprite && sprite->getTexture() && !sprite->getTexture()->getName().empty()) {
            ++count;
            if (!names.count(sprite->getTexture()->getName())) undeclared.push_back(sprite->getTexture()->getName());
        }
        for (qx::Node* child : node->getChildren()) walk(child);
    };
    if (screen) walk(screen);
    if (shown) *shown = count;
    return undeclared;
}

}  // namespace qxtest
