#include "stage/PositionSetting.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using namespace qx;

// clang-format off
const char* const PositionSetting::kPlainElements[PositionSetting::kPlainElementCount] = {
    "symbolStep", "symbolLeftPosition", "btBuy", "btInfo", "btSpin", "btMenu", "bgBoard", "labelBalance",
    "labelTotal", "labelWin", "labelJack", "spScore", "spStar", "labelScore", "spLevel", "labelLevel", "btBet",
    "btLine", "btMaxLine", "labelBet", "btBetPlus", "btBetMinus", "btLinePlus", "btLineMinus", "labelLine",
    "btDoubleOrNothing", "tankProgress", "tankBar", "tankHead",
};
// clang-format on
const char* const PositionSetting::kSideElements[2] = {"btSide1", "btSide2"};
const char* const PositionSetting::kMachineElements[PositionSetting::kMachineElementCount] = {
    "smallWildAnimation", "bigWildAnimation", "burnedReels", "brickGameBoard", "brickGameBoardSize"};

namespace {

KeyValueStore* store() {
    return KeyValueStore::getInstance();
}

float stored(const std::string& key) {
    return store()->getFloatForKey(key, 0.f);
}

// The reel window's corner and step as stored, unscaled. Every symbol placed on a reel asks for both, so they
// are read again only when the store has changed since (a layout copied in, a key written or removed, another
// file opened); the scale factors are applied at each call, as they may change on their own.
struct SymbolGrid {
    const KeyValueStore* source = nullptr;
    uint64_t changeCount = 0;
    float leftX = 0.f;
    float leftY = 0.f;
    float stepX = 0.f;
    float stepY = 0.f;
};

const SymbolGrid& symbolGrid() {
    static SymbolGrid grid;
    KeyValueStore* current = store();
    const uint64_t changes = current->getChangeCount();
    if (grid.source != current || grid.changeCount != changes) {
        grid.source = current;
        grid.changeCount = changes;
        grid.leftX = stored("symbolLeftPosition_x");
        grid.leftY = stored("symbolLeftPosition_y");
        grid.stepX = stored("symbolStep_x");
        grid.stepY = stored("symbolStep_y");
    }
    return grid;
}

// The whole text as a finite decimal number; false for anything else ("", "12px", "nan", "1e99").
bool parseDecimal(const std::string& text, float* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text.c_str() || !end || *end != '\0' || errno == ERANGE || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

// One copy of a layout file into the store, with the log lines of what it lacks.
class LayoutCopy {
public:
    explicit LayoutCopy(std::string path) : _path(std::move(path)) {}

    // The entry of `parent` under `name` when it is a dictionary; otherwise logged as missing.
    Dictionary* element(Dictionary* parent, const std::string& name) const {
        Ref* object = parent->objectForKey(name);
        auto* dictionary = dynamic_cast<Dictionary*>(object);
        if (!dictionary) {
            if (object) {
                SmartLogger::log("PositionSetting::defineUserDefaults - %s: %s is not a dictionary", _path.c_str(),
                                 name.c_str());
            } else {
                SmartLogger::log("%s has no %s attribute", _path.c_str(), name.c_str());
            }
        }
        return dictionary;
    }

    // Writes value `field` of the element under `prefix` + "_" + field.
    void copy(Dictionary* element, const std::string& elementName, const char* field, const std::string& prefix) {
        auto* text = dynamic_cast<String*>(element->objectForKey(field));
        float value = 0.f;
        if (!text) {
            SmartLogger::log("PositionSetting::defineUserDefaults - %s: %s has no %s value", _path.c_str(),
                             elementName.c_str(), field);
            return;
        }
        if (!parseDecimal(text->getString(), &value)) {
            SmartLogger::log("PositionSetting::defineUserDefaults - %s: %s.%s \"%s\" is not a number", _path.c_str(),
                             elementName.c_str(), field, text->getString().c_str());
            return;
        }
        store()->setFloatForKey(prefix + "_" + field, value);
    }

    void copyFields(Dictionary* parent, const std::string& name, std::initializer_list<const char*> fields,
                    const std::string& prefix) {
        Dictionary* entry = element(parent, name);
        if (!entry) return;
        for (const char* field : fields) copy(entry, name, field, prefix);
    }

private:
    std::string _path;
};

Color3B storedColor(const std::string& prefix) {
    auto byte = [&](const char* channel) -> GLubyte {
        const float value = stored(prefix + channel);
        // Whole part, low 8 bits; a value beyond any int (never written by a loader) counts as 0.
        if (!std::isfinite(value) || std::fabs(value) > 2147483647.f) return 0;
        return static_cast<GLubyte>(static_cast<unsigned int>(static_cast<int>(value)) & 0xFFu);
    };
    return Color3B(byte("_r"), byte("_g"), byte("_b"));
}

}  // namespace

std::string PositionSetting::getLayoutFilePath(const std::string& theme) {
    const std::string name = theme + "_pts.plist";
    if (Tools::isStageFolderContainsAsset(name, theme)) {
        const std::string downloaded = Tools::getAssetsPathByStage(theme) + name;
        // A packaged theme names its package folder here; only a file that is there is taken.
        if (FileUtils::getInstance()->isFileExist(downloaded)) return downloaded;
    }
    return "StageInfo/" + name;
}

bool PositionSetting::defineUserDefaults() {
    // The tag names a file: one that could name another folder is not a machine's.
    if (g_sCurrentTheme.empty() || g_sCurrentTheme.find_first_of("/\\") != std::string::npos ||
        g_sCurrentTheme.find("..") != std::string::npos) {
        SmartLogger::log("PositionSetting::defineUserDefaults - \"%s\" is not a theme tag", g_sCurrentTheme.c_str());
        return false;
    }
    const std::string path = getLayoutFilePath(g_sCurrentTheme);
    SmartLogger::log("PositionSetting::defineUserDefaults - %s", path.c_str());
    if (!FileUtils::getInstance()->isFileExist(path)) {
        SmartLogger::log(
            "PositionSetting::defineUserDefaults - %s is missing; the positions of the machine opened "
            "before stay",
            path.c_str());
        return false;
    }
    // The reader takes a file path as it is: a package name is resolved here.
    Dictionary* layout = Plist::readDictionary(FileUtils::getInstance()->fullPathForFilename(path));
    if (!layout || layout->count() == 0) {
        SmartLogger::log(
            "PositionSetting::defineUserDefaults - %s is not a layout; the positions of the machine "
            "opened before stay",
            path.c_str());
        return false;
    }

    LayoutCopy copy(path);
    for (const char* name : kPlainElements) copy.copyFields(layout, name, {"x", "y"}, name);
    for (const char* name : kSideElements) copy.copyFields(layout, name, {"x", "y", "diffy"}, name);
    // A feature's point only its machines' files give: copied when there, quietly absent elsewhere.
    for (const char* name : kMachineElements) {
        if (layout->objectForKey(name)) copy.copyFields(layout, name, {"x", "y"}, name);
    }

    // Without "bonus", or "points" inside it, that part is skipped silently.
    if (auto* bonus = dynamic_cast<Dictionary*>(layout->objectForKey("bonus"))) {
        for (const char* colour : {"totalpixel", "txtpixel"}) {
            copy.copyFields(bonus, colour, {"r", "g", "b"}, std::string("bonus_") + colour);
        }
        if (auto* points = dynamic_cast<Dictionary*>(bonus->objectForKey("points"))) {
            for (int n = 1; n <= kBonusPointCount; ++n) {
                const std::string point = "pt" + std::to_string(n);
                copy.copyFields(points, point, {"x", "y"}, "bonus_" + point);
            }
        }
    }
    store()->flush();
    return true;
}

Vec2 PositionSetting::returnPosition(const char* name) {
    if (name && std::strcmp(name, "symbolLeftPosition") == 0) {
        const SymbolGrid& grid = symbolGrid();
        return Vec2(grid.leftX * g_rX, grid.leftY * g_rY);
    }
    const std::string base = name ? name : "";
    return Vec2(stored(base + "_x") * g_rX, stored(base + "_y") * g_rY);
}

Vec2 PositionSetting::returnStep(const char* name) {
    (void)name;  // every machine has one step
    const SymbolGrid& grid = symbolGrid();
    return Vec2(grid.stepX * g_rX, grid.stepY * g_rY);
}

float PositionSetting::returnDiffY(const char* name) {
    const std::string base = name ? name : "";
    return stored(base + "_diffy") * g_rY;
}

Vec2 PositionSetting::returnPositionOfSymbol(int cell) {
    const Vec2 left = returnPosition("symbolLeftPosition");
    const Vec2 step = returnStep("symbolStep");
    const int k = cell - 1;
    const int x = static_cast<int>(left.x) + (k % 5) * static_cast<int>(step.x);
    const int y = static_cast<int>(left.y - 150.f) - (k / 5 - 2) * static_cast<int>(step.y);
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Vec2 PositionSetting::returnBonusPosition(int n) {
    const std::string base = "bonus_pt" + std::to_string(n);
    return Vec2(stored(base + "_x") * g_rX, 640.f - stored(base + "_y") * g_rY);
}

Color3B PositionSetting::getBonusTotalColor() {
    return storedColor("bonus_totalpixel");
}

Color3B PositionSetting::getBonusTxtColor() {
    return storedColor("bonus_txtpixel");
}

Array* PositionSetting::returnSymbolsOnTop() {
    Array* names = Array::create();
    const std::string path = FileUtils::getInstance()->getWritablePath() + "symbolsOnTop" + ".json";
    if (!FileUtils::getInstance()->isFileExist(path)) return names;
    for (const std::string& name : AppSettings::getJsonArrayToStringVector(path, "symbolsOnTop")) {
        names->addObject(String::create(name));
    }
    return names;
}
