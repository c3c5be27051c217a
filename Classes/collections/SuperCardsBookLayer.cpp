/*
 * Shows the album covers page by page and coordinates the screens opened over them. Building runs
 * in a fixed order: the layout first, since everything else looks its nodes up by key, then the
 * albums and first page, then the notification observers. Album pages and the help are added as
 * children once their pictures are decoded, and they report back through notifications rather than
 * direct calls. Nodes swapped into the layout keep their key, which lets each page turn find and
 * replace the previous covers.
 */
#include "collections/SuperCardsBookLayer.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/SuperCardsAlbumLayer.h"
#include "collections/SuperCardsAlbumThemeButton.h"
#include "collections/SuperCardsInfoLayer.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/QxEditor.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "super_cards";
// The arrows are small pictures: their touch area is larger than what shows.
constexpr float kArrowTouchFactor = 1.4f;

// A missing key or a value that is not a text gives an empty string; the entry itself must not be
// null.
std::string textOf(Dictionary* entry, const char* key) {
    auto* text = dynamic_cast<qx::String*>(entry->objectForKey(key));
    return text ? text->getString() : std::string();
}

constexpr const char* kProgressFill = "QX_Cards_My-Album-Progress-bar-fill";

// The albums' names, in the book's order.
std::vector<std::string> albumNames() {
    std::vector<std::string> names;
    if (Array* albums = SuperCardsTools::getAlbumsArray()) {
        // Each element is taken as a dictionary without a check. An album without a name still
        // adds an empty string, so the later albums keep their positions.
        for (Ref* element : *albums) names.push_back(textOf(static_cast<Dictionary*>(element), "name"));
    }
    return names;
}

// The font of the progress count and the page number.
std::string smallFont() {
    return Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", kFeature);
}

LabelBMFont* smallLabel(const std::string& text) {
    return LabelBMFont::create(text, smallFont());
}

}  // namespace

std::vector<std::string> SuperCardsBookLayer::pictures() {
    std::vector<std::string> names = QxEditor::pictures(kLayout, QxEditor::ASSETS_FEATURE, kFeature);
    // The fill is created in initUiItems rather than by the layout, so it is listed separately.
    names.push_back(Tools::imageNameByFeatureTag(kProgressFill, kFeature));
    BMFontConfiguration::addPagePicturesOf(names, smallFont());
    const std::vector<std::string> albums = albumNames();
    // The book opens on page 0, so only that page's covers are needed: with 8 albums, the first 6.
    for (size_t album = 0; album < albums.size() && album < static_cast<size_t>(kAlbumsPerPage); ++album) {
        for (const std::string& name : SuperCardsAlbumThemeButton::pictures(albums[album])) names.push_back(name);
    }
    // At the first visit initUiItems shows the help straight away, with no decoding step of its
    // own, so its pictures have to be ready with the book's.
    if (!AppSettings::getDidSeenSuperCardsFirstTimeExperience()) {
        for (const std::string& name : SuperCardsInfoLayer::pictures()) names.push_back(name);
    }
    return names;
}

SuperCardsBookLayer* SuperCardsBookLayer::create() {
    auto* book = new (std::nothrow) SuperCardsBookLayer();
    if (book && book->init()) {
        book->autorelease();
        return book;
    }
    delete book;
    return nullptr;
}

// initUiItems must succeed before setAlbums, which uses the layout without checking it. The
// observers come last, so a book that fails to build registers none.
bool SuperCardsBookLayer::init() {
    if (!ModalLayer::init()) return false;
    _windowSize = Director::getInstance()->getWinSize();
    if (!initUiItems()) return false;
    setAlbums();
    NotificationCenter* centre = NotificationCenter::getInstance();
    // An album page's close event runs the same handler as the book's own close button, so both
    // leave the book.
    centre->addObserver(this, notification_selector(SuperCardsBookLayer::onClose), SuperCardsAlbumLayer::kCloseEvent);
    centre->addObserver(this, notification_selector(SuperCardsBookLayer::backFromAlbum),
                        SuperCardsAlbumLayer::kBackEvent);
    centre->addObserver(this, notification_selector(SuperCardsBookLayer::onReturnFromInfoLayer),
                        SuperCardsInfoLayer::kCloseEvent);
    return true;
}

// The observers are removed here so that no later event is sent to a destroyed book. The layout is
// released because addCentredLayout retained it for this class; it is null when building failed
// early.
SuperCardsBookLayer::~SuperCardsBookLayer() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->removeObserver(this, SuperCardsAlbumLayer::kCloseEvent);
    centre->removeObserver(this, SuperCardsAlbumLayer::kBackEvent);
    centre->removeObserver(this, SuperCardsInfoLayer::kCloseEvent);
    if (_layout) _layout->release();
}

bool SuperCardsBookLayer::initUiItems() {
    // Naming CLOSE_BTN as required is what lets the lines below use that element without a null
    // check. The other elements are optional and are tested one by one.
    _layout = SuperCardsAlbumLayer::addCentredLayout(this, kLayout, {"CLOSE_BTN"});
    if (!_layout) return false;

    _layout->setSelectorByKey("CLOSE_BTN", this, menu_selector(SuperCardsBookLayer::onClose));
    _layout->getElementByKey("CLOSE_BTN")->setTag(kCloseTag);

    if (Node* slot = _layout->getElementByKey("CARDS_PROGRESSBAR_BAR")) {
        Sprite* fill = Sprite::create(Tools::imageNameByFeatureTag(kProgressFill, kFeature));
        if (ProgressTimer* bar = fill ? ProgressTimer::create(fill) : nullptr) {
            bar->setType(ProgressTimer::Type::BAR);
            // The midpoint at the left edge and a change rate on x only make the bar grow from
            // left to right at its full height.
            bar->setMidpoint(Vec2(0.f, 0.f));
            bar->setBarChangeRate(Vec2(1.f, 0.f));
            const int total = SuperCardsTools::getTotalNumOfSuperCardsCollectionCards();
            // Cards still held of albums switched off are not among the total: they would overfill the bar.
            const int collected = SuperCardsTools::getTotalNumOfCollectedActiveAlbumsCards();
            // The division is in integers, so the percentage is rounded down: 37 of 120 cards
            // gives 3700 / 120 = 30. A total of zero gives an empty bar instead of a division by
            // zero.
            bar->setPercentage(total > 0 ? static_cast<float>(collected * 100 / total) : 0.f);
            _layout->replaceNodeByKey("CARDS_PROGRESSBAR_BAR", bar, slot->getPosition());
        }
    }
    if (Node* slot = _layout->getElementByKey("CARDS_PROGRESSBAR_BG_LABEL")) {
        const std::string text =
            String::createWithFormat("%d/%d", SuperCardsTools::getTotalNumOfCollectedActiveAlbumsCards(),
                                     SuperCardsTools::getTotalNumOfSuperCardsCollectionCards())
                ->getString();
        if (LabelBMFont* label = smallLabel(text)) {
            _layout->replaceNodeByKey("CARDS_PROGRESSBAR_BG_LABEL", label, slot->getPosition());
        }
    }

    Tools::initOpaqueBGEffect(this, 0.2f, 200.f, true);

    if (Node* slot = _layout->getElementByKey("PAGE_INDICATION_LABEL")) {
        // Left empty because the page count is not known until setAlbums; showPageLabel later
        // finds this label by its key and writes the text.
        if (LabelBMFont* label = smallLabel("")) {
            _layout->replaceNodeByKey("PAGE_INDICATION_LABEL", label, slot->getPosition());
        }
    }

    const struct {
        const char* key;
        SEL_MenuHandler selector;
        int tag;
    } arrows[] = {{"PAGE_LEFT_BTN", menu_selector(SuperCardsBookLayer::turnPageLeft), kLeftTag},
                  {"PAGE_RIGHT_BTN", menu_selector(SuperCardsBookLayer::turnPageRight), kRightTag}};
    for (const auto& arrow : arrows) {
        // A layout without this arrow still makes a book; the arrow is skipped before its element
        // is used.
        if (!_layout->setSelectorByKey(arrow.key, this, arrow.selector)) continue;
        Node* item = _layout->getElementByKey(arrow.key);
        item->setTag(arrow.tag);
        const Size size = item->getContentSize();
        // A picture of 50 x 60 gets a touch area of 70 x 84.
        item->setContentSize(Size(kArrowTouchFactor * size.width, kArrowTouchFactor * size.height));
    }

    if (_layout->setSelectorByKey("INFO_BTN", this, menu_selector(SuperCardsBookLayer::onInfoPressed))) {
        _layout->getElementByKey("INFO_BTN")->setTag(kInfoTag);
    }
    // Cleared before the first-visit check, since showInfo sets it to true when the help opens.
    _infoShown = false;
    if (!AppSettings::getDidSeenSuperCardsFirstTimeExperience()) {
        // The book opens with the help's pictures among its own: at once.
        showInfo();
        AppSettings::setDidSeenSuperCardsFirstTimeExperience(true);
    }

    if (Node* background = _layout->getElementByKey("MY_ALBUM_BG")) {
        Tools::fadeRecursivelyFrom(background, 0.2f, 180.f, 0.f);
    }
    return true;
}

// Reads the names once and derives the page count from them; later page turns work from this
// stored list.
void SuperCardsBookLayer::setAlbums() {
    _albumNames = albumNames();
    const int count = static_cast<int>(_albumNames.size());
    if (count <= kAlbumsPerPage) {
        if (Node* indication = _layout->getElementByKey("PAGE_INDICATION")) indication->setVisible(false);
        // An empty list also counts as one page, so page 0 stays valid and setPageWithIndex can
        // hide the unused slots.
        _pageCount = 1;
    } else {
        // Rounds up, so a partly filled last page counts: 13 albums give 2 + 1 = 3 pages, 12 give
        // 2.
        _pageCount = count / kAlbumsPerPage + (count % kAlbumsPerPage != 0 ? 1 : 0);
    }
    _currentPage = 0;
    showPageLabel();
    setPageWithIndex(0);
}

void SuperCardsBookLayer::showPageLabel() {
    // The cast fails if the layout's own node is still in place and is of another type; the text
    // is then left alone.
    auto* label = dynamic_cast<LabelBMFont*>(_layout->getElementByKey("PAGE_INDICATION_LABEL"));
    // Pages are counted from 0 inside and from 1 on screen: page 0 of 3 reads "1/3".
    if (label) label->setString(String::createWithFormat("%d/%d", _currentPage + 1, _pageCount)->getString());
}

// Fills the slots with new covers for the page and updates the arrows and the label. An index
// outside the book is ignored and leaves the current page as it is, which the arrow handlers rely
// on.
void SuperCardsBookLayer::setPageWithIndex(int page) {
    if (page < 0 || page >= _pageCount) return;
    _currentPage = page;
    for (int slot = 1; slot <= kAlbumsPerPage; ++slot) {
        const std::string key = String::createWithFormat("ALBUM_THEME_%d", slot)->getString();
        Node* place = _layout->getElementByKey(key);
        if (!place) continue;
        // Slots count from 1 and albums from 0: slot 3 of page 1 is 1 * 6 + 3 - 1 = 8, the ninth
        // album.
        const size_t album = static_cast<size_t>(page * kAlbumsPerPage + slot - 1);
        if (album >= _albumNames.size()) {
            // The slot's node is hidden, not removed: its key and position are needed to place a
            // cover there when the player turns back to a full page.
            place->setVisible(false);
            continue;
        }
        SuperCardsAlbumThemeButton* cover = SuperCardsAlbumThemeButton::createWithAlbumName(
            _albumNames[album], this, callfuncND_selector(SuperCardsBookLayer::openAlbum));
        if (!cover) continue;
        _layout->replaceNodeByKey(key, cover, place->getPosition());
        cover->setVisible(true);
    }
    const bool several = _pageCount > 1;
    // With 3 pages, page 0 shows only the right arrow, page 1 both, and page 2 only the left. A
    // single page shows neither.
    if (Node* left = _layout->getElementByKey("PAGE_LEFT_BTN")) left->setVisible(several && page > 0);
    if (Node* right = _layout->getElementByKey("PAGE_RIGHT_BTN")) right->setVisible(several && page < _pageCount - 1);
    showPageLabel();
}

// On the first page the index becomes -1, which setPageWithIndex ignores; the sound plays all the
// same.
void SuperCardsBookLayer::turnPageLeft(Ref*) {
    SuperCardsAlbumLayer::playNavigationSound();
    setPageWithIndex(_currentPage - 1);
}

void SuperCardsBookLayer::turnPageRight(Ref*) {
    SuperCardsAlbumLayer::playNavigationSound();
    setPageWithIndex(_currentPage + 1);
}

void SuperCardsBookLayer::onInfoPressed(Ref*) {
    if (_infoShown) return;
    // The help opens the frame after its pages are decoded; a second press meanwhile opens nothing more.
    _infoShown = true;
    openScreenWhenDecoded(this, SuperCardsInfoLayer::pictures(), [this] { showInfo(); });
}

// Reached from the first-visit check while the book is being built, and from the help button once
// the pictures are decoded.
void SuperCardsBookLayer::showInfo() {
    SuperCardsInfoLayer* info = SuperCardsInfoLayer::create();
    if (!info) {
        SmartLogger::log("SuperCardsBookLayer::showInfo - the help cannot be shown");
        // onInfoPressed has already set the flag; leaving it set after a failure would block the
        // help button for as long as the book is open.
        _infoShown = false;
        return;
    }
    _infoShown = true;
    // z order 100 keeps the help above an album page, which is added at 1.
    addChild(info, kInfoZOrder);
    // The help pops in, growing from 70 % to full size in 0.15 s.
    info->setScale(0.7f);
    info->runAction(ScaleTo::create(0.15f, 1.f));
    AnalyticX::reportQXEvent("SUPER_CARDS_CARD_INFO_BUTTON_PRESSED");
    SuperCardsAlbumLayer::playNavigationSound();
}

// Runs on the help's close event and lets the help button open it again.
void SuperCardsBookLayer::onReturnFromInfoLayer(Ref*) {
    _infoShown = false;
}

// Called through the selector each cover was given in setPageWithIndex. A null name is ignored.
void SuperCardsBookLayer::openAlbum(Node*, void* albumName) {
    auto* name = static_cast<qx::String*>(albumName);
    if (!name) return;
    SmartLogger::log("SuperCardsBookLayer::openAlbum - user opened album: %s", name->getCString());
    // The page opens the frame after its pictures are decoded.
    const std::string album = name->getString();
    // The callback holds its own copy of the name, because it runs later and the text object
    // passed by the cover is not retained here.
    openScreenWhenDecoded(this, SuperCardsAlbumLayer::pictures(album), [this, album] {
        SuperCardsAlbumLayer* page = SuperCardsAlbumLayer::createWithAlbumName(album);
        if (!page) {
            SmartLogger::log("SuperCardsBookLayer::openAlbum - the page of %s cannot be built", album.c_str());
            return;
        }
        addChild(page, 1);
        // Done only after the page exists, so a page that cannot be built leaves the covers on
        // screen. backFromAlbum shows the background again.
        if (Node* background = _layout->getElementByKey("MY_ALBUM_BG")) background->setVisible(false);
        SuperCardsAlbumLayer::playNavigationSound();
    });
}

// The covers were only hidden, so they return as they were, on the same page and without being
// rebuilt.
void SuperCardsBookLayer::backFromAlbum(Ref*) {
    if (Node* background = _layout->getElementByKey("MY_ALBUM_BG")) background->setVisible(true);
    SuperCardsAlbumLayer::playNavigationSound();
}

void SuperCardsBookLayer::onClose(Ref*) {
    // Removal from the parent may drop the last reference; the retain keeps the book alive until
    // the handler ends, and the release may then destroy it.
    retain();
    // The parent is checked because the handler can also run from an album page's notification,
    // not just from the book's own button.
    if (getParent()) removeFromParentAndCleanup(true);
    SuperCardsAlbumLayer::playNavigationSound();
    release();
}
