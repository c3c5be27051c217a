/*
 * Draws one inbox message as a row with a coupon picture, marked-up text, an optional countdown,
 * an action button and a close button. A press shows the loading circle and hands the promotion id
 * and the button's position to the record's click target; closing only posts a notice. For a
 * message tied to a theme download, notifications drive a progress bar and the caption on the
 * action button. The row's own countdown is a copy of the record's duration taken at creation,
 * counted separately from the record.
 */
#include "store/inbox/InboxMessageLayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/inbox/InboxMessageData.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = "inbox";
constexpr const char* kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
constexpr const char* kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
constexpr const char* kDefaultColour = "#FFFFFF";
constexpr const char* kVipLounge = "vip_lounge";
// A step is one plain character or one whole tag. The limit bounds the work for a very long
// message: of 1200 plain characters the first 999 are shown.
constexpr int kReaderStepLimit = 999;
constexpr int kLineCount = 3;
constexpr int kButtonMenuPriority = -259;
constexpr const char* kLoadingCircle = "Others/LoadingBar/loadingbar_circle";

// Null when there is no content manager, so the callers check the result before asking about a
// download.
ThemeDownloadManager* themeDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

std::string picture(const std::string& name) {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

std::string font(const std::string& name) {
    return Tools::fontNameByFeatureWithFeatureWithNoCache(name, kFeature);
}

bool isHexColour(const std::string& text) {
    // Accepts exactly a "#" and six hex digits, such as "#FFAA00". Short forms and forms with an
    // alpha part are refused.
    if (text.size() != 7 || text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The countdown's start: the duration cut to whole seconds; one already run out counts as 0, and one beyond
// any real message (a server's 1e300) stops at a bound rather than overflowing the count.
long long wholeSeconds(double duration) {
    constexpr double kLongest = 1e12;
    // The negated test also catches NaN. A duration of 90.7 starts the countdown at 90.
    if (!(duration > 0.0)) return 0;
    return static_cast<long long>(std::min(duration, kLongest));
}

// The reader's state: the lines so far, the open run, its colour and weight.
struct MarkupReader {
    InboxMessageLayer::TextLines lines = InboxMessageLayer::TextLines(kLineCount);
    std::string run;
    std::string colour = kDefaultColour;
    bool bold = false;
    int line = 0;

    // Closes the open run with the given colour and weight and starts a new one. Empty runs are
    // dropped, so two tags side by side do not create a label without text.
    void emit(const std::string& runColour, bool runBold) {
        if (run.empty()) return;
        lines[static_cast<size_t>(line)].push_back({run, runColour, runBold});
        run.clear();
    }
};

}  // namespace

// Lists the pictures that initLoad and loadDownloadProgressBars use, along with the page pictures
// of the row's four fonts. A picture or font added there has to be added here as well, or the list
// is no longer complete.
std::vector<std::string> InboxMessageLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {"Inbox-message-background", "inbox-message-button", "inbox-message-button-pressed",
                             "inbox-btn-x-small", "inbox-btn-x-small-pressed", "inbox-message-coupon",
                             "inbox-message-timer", "inbox-message-button-bar", "inbox-message-button-fill"})
        names.push_back(picture(name));
    // The loading circle is looked up without the inbox feature tag, the same way initLoad does
    // it.
    names.push_back(Tools::imageNameForName(kLoadingCircle));
    for (const char* name : {"MessageCTAButton", "MessageTimer", "message_font_bold", "message_font_regular"})
        BMFontConfiguration::addPagePicturesOf(names, font(name));
    return names;
}

InboxMessageLayer* InboxMessageLayer::createWithMassageData(InboxMessageData* record) {
    auto* row = new (std::nothrow) InboxMessageLayer();
    if (row && row->initWithMessageData(record)) {
        row->autorelease();
        return row;
    }
    // A row that failed to set up was not autoreleased, so it is deleted directly; its destructor
    // undoes whatever initWithMessageData had already done.
    delete row;
    return nullptr;
}

bool InboxMessageLayer::initWithMessageData(InboxMessageData* record) {
    if (!record || !Layer::init()) return false;
    progressTimer = nullptr;
    // Held for the row's life: a press or a download notice never meets a record the list has let go.
    record->retain();
    messageData = record;
    // Only rows with a download bar listen for download events. The flag tells the destructor
    // whether there are observers to remove.
    if (record->isWithThemeDownloadProgressBar) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        centre->addObserver(this, notification_selector(InboxMessageLayer::downloadProgressChanged), kProgressEvent);
        centre->addObserver(this, notification_selector(InboxMessageLayer::themeDownloadFinished), kFinishedEvent);
        observesDownloads = true;
    }
    initLoad();
    // initLoad returns nothing, so its failure shows in these pointers. Returning false makes the
    // factory method delete the row.
    if (!background || !ctaButton || !closeButton) {
        SmartLogger::log("InboxMessageLayer - the row's pictures are missing: no row for %s", record->promoid.c_str());
        return false;
    }
    schedule(schedule_selector(InboxMessageLayer::onTimer), 1.0f);

    if (record->isWithThemeDownloadProgressBar) {
        ThemeDownloadManager* downloads = themeDownloads();
        const std::string& theme = record->theme;
        // Three cases are told apart: a running download gets the bar and a disabled button, a
        // theme on the device gets "PLAY", and otherwise the button keeps the message's own text.
        if (downloads && downloads->isCurrentlyDownloadingPackage(theme) && !Tools::isThemeDownloaded(theme)) {
            loadDownloadProgressBars();
            // Comes after the bar on purpose: the bar sets a caption such as " 40% ", which
            // "DOWNLOADING" replaces until the next progress notice.
            if (Tools::canDownloadThemes() && !Tools::isThemeDownloaded(theme)) showDownloadingCaption();
        } else if (Tools::isThemeDownloaded(theme)) {
            setCaption("PLAY", 0.85f);
        }
    }
    return true;
}

InboxMessageLayer::~InboxMessageLayer() {
    if (observesDownloads) NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(couponImage);
    if (loadingCircle) loadingCircle->removeFromParent();
    QX_SAFE_RELEASE(messageData);
}

// ---- layout -----------------------------------------------------------------------------------------

void InboxMessageLayer::initLoad() {
    background = Sprite::create(picture("Inbox-message-background"));
    // Everything else is placed relative to the background's size, so nothing can be laid out
    // without it.
    if (!background) return;
    addChild(background);
    const Size size = background->getContentSize();

    ctaButton = MenuItemImage::create(picture("inbox-message-button"), picture("inbox-message-button-pressed"), this,
                                      menu_selector(InboxMessageLayer::onMessagePressed));
    closeButton = MenuItemImage::create(picture("inbox-btn-x-small"), picture("inbox-btn-x-small-pressed"), this,
                                        menu_selector(InboxMessageLayer::onClosePressed));
    if (!ctaButton || !closeButton) return;
    ctaButton->setTag(kActionButtonTag);
    ctaButton->setPosition(Vec2(size.width * 0.88f, size.height * 0.5f));
    closeButton->setTag(kDeleteButtonTag);
    closeButton->setPosition(Vec2(size.width * 0.01f, size.height * 0.9f));
    const Size button = ctaButton->getContentSize();
    ctaLabel = LabelBMFont::create(messageData->textOnButton, font("MessageCTAButton"));
    if (ctaLabel) {
        ctaLabel->getTexture()->setAntiAliasTexParameters();
        ctaLabel->setPosition(Vec2(button.width / 2.f, button.height / 2.f));
        ctaButton->addChild(ctaLabel, 3);
        // The button text comes from the message and may be long, so it is scaled to 85 percent of
        // the button's width.
        ctaLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(button.width * 0.85f, ctaLabel, false));
    }
    Menu* menu = Menu::create(ctaButton, closeButton, nullptr);
    // With the menu at the background's origin, the positions given to the two buttons are
    // positions on the background.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kButtonMenuPriority);
    background->addChild(menu, 1);

    couponImage = Sprite::create(picture("inbox-message-coupon"));
    // An empty sprite stands in for a missing placeholder, so setCouponSprite still has a node to
    // fill.
    if (!couponImage) couponImage = Sprite::create();
    couponImage->retain();
    couponImage->setPosition(Vec2(size.width * 0.1f, size.height * 0.5f));
    background->addChild(couponImage);
    // Remembered before the message's own picture replaces the placeholder, because that picture
    // is fitted into this box later.
    couponBox = couponImage->getContentSize();

    // The right-hand limit for the text: the button's left edge at first, moved further left to
    // the timer's edge when a countdown is shown.
    float timerLeft = ctaButton->getPositionX() - button.width / 2.f;
    if (messageData->showDuration) {
        timerSprite = Sprite::create(picture("inbox-message-timer"));
        if (timerSprite) {
            timerSprite->setPosition(Vec2(size.width * 0.7f, size.height * 0.5f));
            background->addChild(timerSprite, 0);
            const Size frame = timerSprite->getContentSize();
            timerLeft = timerSprite->getPositionX() - frame.width / 2.f;
            // Created with a full clock text so that the label has a typical width when its offset
            // is worked out. The real time is written just below.
            timerLabel = LabelBMFont::create("00:00:00", font("MessageTimer"));
            if (timerLabel) {
                timerLabel->setPosition(
                    Vec2(frame.width / 2.f + timerLabel->getContentSize().width * 0.1f, frame.height / 2.f));
                timerSprite->addChild(timerLabel);
            }
            remaining = wholeSeconds(messageData->duration);
            setRemainingLabel();
        }
    }

    messageText = messageData->message;
    // Also sets textWidth, which the check further down relies on, so this call must come first.
    textNode = getTextNodeFromInboxText(messageText);
    textNode->setAnchorPoint(Vec2(0.f, 0.5f));
    const float textLeft = couponBox.width + size.width * 0.01f;
    textNode->setPosition(Vec2(textLeft, size.height * 0.63f));
    // A long line would run under the countdown or the button: the text shrinks to the room left of them.
    const float room = timerLeft - size.width * 0.01f - textLeft;
    if (textWidth > room && room > 0.f) textNode->setScale(room / textWidth);
    background->addChild(textNode);

    loadingCircle = Sprite::create(Tools::imageNameForName(kLoadingCircle));
    if (!loadingCircle) loadingCircle = Sprite::create();
    loadingCircle->getTexture()->setAntiAliasTexParameters();
    loadingCircle->setPosition(ctaButton->getPosition());
    loadingCircle->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.f)));
    // The circle turns from the start but stays hidden until a press calls showLoadingBar.
    loadingCircle->setVisible(false);
    background->addChild(loadingCircle, 2);
}

void InboxMessageLayer::setCouponSprite(const std::string& path) {
    if (path.empty() || !couponImage) return;
    Sprite* picture = Sprite::create(path);
    if (!picture) {
        SmartLogger::log("InboxMessageLayer::setCouponSprite - no picture at %s", path.c_str());
        return;
    }
    // Only the frame is swapped. The sprite keeps its position and its place in the row, and the
    // temporary sprite is left to the autorelease pool.
    couponImage->setDisplayFrame(picture->displayFrame());
    // The server's picture may be of any size: it is shrunk into the placeholder's box.
    const Size size = couponImage->getContentSize();
    // A picture is shrunk but not enlarged, and both sides keep their proportion. A box of 100 by
    // 80 and a picture of 200 by 100 give the smaller of 0.5 and 0.8, so 0.5. If a side is 0 the
    // scale stays 1, which avoids dividing by zero.
    float scale = 1.f;
    if (size.width > 0.f && size.height > 0.f && couponBox.width > 0.f && couponBox.height > 0.f)
        scale = std::min(1.f, std::min(couponBox.width / size.width, couponBox.height / size.height));
    couponImage->setScale(scale);
}

// ---- buttons ----------------------------------------------------------------------------------------

void InboxMessageLayer::onMessagePressed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    showLoadingBar();
    if (messageData->isWithThemeDownloadProgressBar) {
        loadDownloadProgressBars();
        if (Tools::canDownloadThemes() && !Tools::isThemeDownloaded(messageData->theme)) showDownloadingCaption();
    }
    if (!messageData->clickTarget || !messageData->clickSelector) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(messageData->promoid), "promoid");
    // The position is turned into world coordinates because the manager uses it as the start of
    // the currency flight, which is not drawn inside this row.
    const Vec2 world = ctaButton->getParent()->convertToWorldSpace(ctaButton->getPosition());
    parameters->setObject(ObjectWrapper::createWithPoint(world), "INBOX_MESSAGE_KEY_SHOOT_FROM_POSITION");
    // The answer may rebuild the window's rows, this one among them.
    RefPtr<InboxMessageLayer> kept(this);
    Ref* target = messageData->clickTarget;
    const SEL_CallFuncO selector = messageData->clickSelector;
    (target->*selector)(parameters);
}

void InboxMessageLayer::onClosePressed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // An observer may take this row out of the window while the notice is being delivered, so the
    // row holds itself until the call is over.
    RefPtr<InboxMessageLayer> kept(this);
    NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_CLOSED_EVENT", messageData);
}

void InboxMessageLayer::tintButton(MenuItem* button, bool enabled) {
    constexpr int kTintActionTag = 8923;
    // The previous tint is stopped first; otherwise a quick change from off to on would leave two
    // actions pulling the colour in different directions.
    button->stopActionByTag(kTintActionTag);
    Action* action = enabled ? TintTo::create(0.05f, 255, 255, 255) : TintTo::create(0.5f, 125, 125, 125);
    action->setTag(kTintActionTag);
    button->runAction(action);
}

void InboxMessageLayer::setMessageButtonEnable(bool enabled) {
    if (!ctaButton) return;
    ctaButton->setEnabled(enabled);
    // While a download is under way the tint is left alone, so a disabled button does not turn its
    // progress bar and caption grey.
    if (!isDownloading()) tintButton(ctaButton, enabled);
}

void InboxMessageLayer::setCloseButtonEnable(bool enabled) {
    if (!closeButton) return;
    closeButton->setEnabled(enabled);
    tintButton(closeButton, enabled);
}

void InboxMessageLayer::setCaption(const std::string& text, float widthFraction) {
    if (!ctaLabel || !ctaButton) return;
    ctaLabel->setString(text);
    // Each new text is scaled again, as the scale that suited the last caption may be too large or
    // too small for this one.
    ctaLabel->setScale(
        Tools::getLabelScaleByContainerMaxWidth(ctaButton->getContentSize().width * widthFraction, ctaLabel, false));
}

void InboxMessageLayer::showDownloadingCaption() {
    setCaption("DOWNLOADING", 0.9f);
    // The button is switched off with the caption, so a running download cannot be requested again
    // from this row.
    if (ctaButton) ctaButton->setEnabled(false);
}

// ---- download bar -----------------------------------------------------------------------------------

void InboxMessageLayer::loadDownloadProgressBars() {
    if (!ctaButton) return;
    ThemeDownloadManager* downloads = themeDownloads();
    // Without a download manager the bar starts at 0.
    const int current = downloads ? downloads->getPercentForPackage(messageData->theme) : 0;
    if (progressTimer) {
        // A second press finds the bar in place.
        setProgressBarPercentage(current);
        return;
    }
    const Size button = ctaButton->getContentSize();
    const Vec2 centre(button.width / 2.f, button.height / 2.f);
    buttonBar = Sprite::create(picture("inbox-message-button-bar"));
    if (buttonBar) {
        buttonBar->setPosition(centre);
        buttonBar->setVisible(false);
        ctaButton->addChild(buttonBar, 2);
    }
    Sprite* fill = Sprite::create(picture("inbox-message-button-fill"));
    // The fill is what the progress timer is made of. Without it progressTimer stays null, and the
    // methods that update the bar return early.
    if (!fill) {
        SmartLogger::log("InboxMessageLayer::loadDownloadProgressBars - no fill picture");
        return;
    }
    progressTimer = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
    if (!progressTimer) return;
    progressTimer->setType(ProgressTimer::Type::BAR);
    // The midpoint at the left and a change rate along x alone make the bar grow from the left
    // edge to the right at full height.
    progressTimer->setMidpoint(Vec2(0.f, 0.f));
    progressTimer->setBarChangeRate(Vec2(1.f, 0.f));
    progressTimer->setPosition(centre);
    ctaButton->addChild(progressTimer, 2);
    setProgressBarPercentage(current);
}

void InboxMessageLayer::setProgressBarPercentage(int percent) {
    if (!progressTimer) return;
    progressTimer->setPercentage(static_cast<float>(percent));
    ThemeDownloadManager* downloads = themeDownloads();
    const bool downloading = downloads && downloads->isCurrentlyDownloadingPackage(messageData->theme);
    // At 0 percent with no download running there is nothing to show: the bar's frame is hidden,
    // the button is usable and the caption is left as it was. At 0 percent with a running download
    // the caption does show " 0% ".
    if (progressTimer->getPercentage() == 0.f && !downloading) {
        ctaButton->setEnabled(true);
        if (buttonBar) buttonBar->setVisible(false);
        return;
    }
    char caption[32];
    std::snprintf(caption, sizeof caption, " %d%% ", static_cast<int>(progressTimer->getPercentage()));
    setCaption(caption, 0.9f);
    if (buttonBar) buttonBar->setVisible(true);
}

// Translates a package's own progress into the value for this row's bar, or -1 when the package
// does not concern this row.
int InboxMessageLayer::shownPercentage(const std::string& package, int percent) const {
    const std::string& theme = messageData->theme;
    if (Tools::isThemeDownloaded(theme)) return 100;
    const bool vipMachine = AppSettings::isVipLoungeTheme(theme);
    // A lounge machine needs the lounge first: its bar fills the first half with the lounge's download and the
    // second half with the machine's.
    if (!vipMachine && package == theme) return percent;
    // For a lounge machine, the lounge at 40 shows 20 and the machine itself at 40 shows 70. The
    // division drops the remainder, so 41 also gives 20 for the lounge.
    if (vipMachine && package == theme) return percent / 2 + 50;
    if (vipMachine && package == kVipLounge && !Tools::isThemeDownloaded(kVipLounge)) return percent / 2;
    return -1;
}

void InboxMessageLayer::downloadProgressChanged(Ref* object) {
    auto* progress = dynamic_cast<Dictionary*>(object);
    auto* tag = progress ? dynamic_cast<String*>(progress->objectForKey("themeTag")) : nullptr;
    if (!tag) {
        SmartLogger::log("InboxMessageLayer::downloadProgressChanged - a progress notice without tag");
        return;
    }
    const std::string package = tag->getString();
    ThemeDownloadManager* downloads = themeDownloads();
    int percent = 0;
    if (downloads) {
        const std::map<std::string, int> current = downloads->getCurrentDownloads();
        // The notice names only the package, so the percentage is looked up among the current
        // downloads. A package that is not in the map counts as 0.
        auto found = current.find(package);
        if (found != current.end()) percent = found->second;
    }
    const int shown = shownPercentage(package, percent);
    // Progress of unrelated packages comes back as -1 and must not move the bar.
    if (shown >= 0) setProgressBarPercentage(shown);
}

void InboxMessageLayer::themeDownloadFinished(Ref* object) {
    auto* tag = dynamic_cast<String*>(object);
    // Only the row's own theme makes it playable. For a lounge machine, the lounge arriving first
    // changes nothing here.
    if (!tag || tag->getString() != messageData->theme) return;
    setCaption("PLAY", 0.9f);
    if (ctaButton) ctaButton->setEnabled(true);
}

// ---- countdown --------------------------------------------------------------------------------------

void InboxMessageLayer::onTimer(float) {
    // The value before the step decides. Starting at 3, the row shows 2 and then 1; on the next
    // tick the old value is 1, so the timer fades out and the zero is not drawn.
    const long long old = remaining;
    --remaining;
    if (old <= 1) {
        if (timerSprite) {
            timerSprite->runAction(FadeOut::create(1.0f));
            unschedule(schedule_selector(InboxMessageLayer::onTimer));
            return;
        }
        // Without a timer picture the schedule goes on, so the count is held at 0 instead of
        // running into negative numbers.
        if (remaining < 0) remaining = 0;
    }
    if (timerLabel) setRemainingLabel();
}

void InboxMessageLayer::setRemainingLabel() {
    if (!timerLabel) return;
    // Zero is announced instead of written. This also happens during set-up, when the message's
    // duration is below one second.
    if (remaining == 0) {
        NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_TIME_OVER_EVENT");
        return;
    }
    const long long hours = remaining / 3600;
    char text[48];
    // Below 96 hours a clock is shown: 3725 seconds read "1:02:05". From 96 hours on only whole
    // days are shown, so 100 hours read "4 days"; the smallest number is 4, which is why the
    // plural always fits.
    if (hours < 96) {
        const long long rest = remaining % 3600;
        const long long minutes = rest / 60;
        const long long seconds = rest % 60;
        std::snprintf(text, sizeof text, "%01lld:%02lld:%02lld", hours, minutes, seconds);
        // The label begins to fade in its last second, one tick before the timer picture does.
        if (hours == 0 && minutes == 0 && seconds == 1) timerLabel->runAction(FadeOut::create(1.0f));
    } else {
        std::snprintf(text, sizeof text, "%01lld day%s", hours / 24, "s");
    }
    timerLabel->setString(text);
    timerLabel->getTexture()->setAntiAliasTexParameters();
}

void InboxMessageLayer::setRemaining(long long seconds) {
    // Replaces the count outright; passing 0 posts the time-over notice at once.
    remaining = seconds;
    setRemainingLabel();
}

// ---- loading circle, download state -----------------------------------------------------------------

void InboxMessageLayer::showLoadingBar() {
    if (!loadingCircle) return;
    loadingCircle->setScale(0.2f);
    loadingCircle->setVisible(true);
}

void InboxMessageLayer::removeLoadingBar() {
    if (loadingCircle) loadingCircle->setVisible(false);
}

void InboxMessageLayer::setIsDownloading(bool downloading) {
    // The caption changes only when a download starts. When it ends, the text is left for
    // themeDownloadFinished or another caller to set.
    if (downloading) setCaption("DOWNLOADING", 0.9f);
    if (ctaButton) ctaButton->setEnabled(!downloading);
}

bool InboxMessageLayer::isDownloading() const {
    if (!progressTimer || !messageData->isWithThemeDownloadProgressBar) return false;
    const float percent = progressTimer->getPercentage();
    // Both ends are excluded: a bar at 0 has not begun and one at 100 is done, so neither counts
    // as downloading.
    return percent > 0.f && percent < 100.f;
}

// ---- text -------------------------------------------------------------------------------------------

Node* InboxMessageLayer::getTextNodeFromInboxText(const std::string& text) {
    const TextLines lines = parseMessageStringFromServer(text);
    std::vector<std::vector<LabelBMFont*>> labels(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        for (const TextRun& run : lines[i]) {
            LabelBMFont* label =
                LabelBMFont::create(run.text, font(run.bold ? "message_font_bold" : "message_font_regular"));
            // A run whose label cannot be created is skipped and takes up no width, so the next
            // run closes the gap.
            if (!label) continue;
            label->setColor(Tools::colorWithHexString(run.color));
            labels[i].push_back(label);
        }
    }
    const int filled =
        static_cast<int>(std::count_if(labels.begin(), labels.end(), [](const auto& line) { return !line.empty(); }));
    // Fewer lines are moved down by half a line height for each missing one, which keeps the block
    // centred. With labels 30 high, a single line sits at -30, two at -15 and -45.3, and three at
    // 0, -30.3 and -60.6.
    const float lift = static_cast<float>(kLineCount - filled);
    // The first label of the first line gives the measure; if that line is empty, the block is not
    // shifted.
    const float halfHeight = labels.empty() || labels[0].empty() ? 0.f : labels[0][0]->getContentSize().height / 2.f;
    Node* node = Node::create();
    textWidth = 0.f;
    for (size_t i = 0; i < labels.size(); ++i) {
        const float step = labels[i].empty() ? 0.f : labels[i][0]->getContentSize().height * 1.01f;
        const float y = -static_cast<float>(i) * step - lift * halfHeight;
        float x = 0.f;
        for (LabelBMFont* label : labels[i]) {
            label->setAnchorPoint(Vec2::ZERO);
            label->setPosition(Vec2(x, y));
            // Runs of one line follow each other without a gap, so spaces between them have to be
            // part of their text.
            x += label->getContentSize().width;
            node->addChild(label);
        }
        // Keeps the widest line, unscaled; initLoad compares it with the room that is left in the
        // row.
        textWidth = std::max(textWidth, x);
    }
    return node;
}

// Reads the text once from left to right, closing a run at each tag. For "Win ", then 500 between
// the b tags, then " coins", the @ tag and "today", the first line holds "Win ", a bold "500" and
// " coins", and the second line holds "today".
InboxMessageLayer::TextLines InboxMessageLayer::parseMessageStringFromServer(const std::string& text) {
    MarkupReader reader;
    const size_t length = text.size();
    // How many characters a tag needs from its "<" on; 0 when the text there is no tag.
    auto tagLength = [&](size_t at) -> size_t {
        // A tag is recognised by the one or two characters after its "<", and the rest is skipped
        // by length without being compared. The lengths returned must therefore match the tags
        // exactly, or the reader would land inside the text.
        if (at + 1 >= length) return 0;  // a lone "<" at the end is text
        const char second = text[at + 1];
        if (second == '#') return 9;
        if (second == 'b') return 3;
        if (second == '@') return 3;
        if (second == '/') {
            // One more than the characters left, so the length check in the loop treats it as a
            // cut-off tag.
            if (at + 2 >= length) return length - at + 1;  // "</" at the end: cut off
            if (text[at + 2] == 'b') return 4;
            if (text[at + 2] == 'c') return 8;
        }
        return 0;
    };
    size_t at = 0;
    for (int step = 0; step < kReaderStepLimit && at < length; ++step) {
        if (text[at] != '<') {
            reader.run += text[at++];
            continue;
        }
        const size_t needed = tagLength(at);
        if (needed == 0) {
            // Not one of the tags: the "<" is text.
            reader.run += text[at++];
            continue;
        }
        if (at + needed > length) {
            // A tag cut off by the end of the text: what came before it still shows.
            reader.emit(reader.colour, reader.bold);
            return reader.lines;
        }
        const char second = text[at + 1];
        if (second == '#') {
            reader.emit(kDefaultColour, reader.bold);
            const std::string colour = text.substr(at + 1, 7);
            // A bad colour is still skipped as a tag, so its characters do not appear in the
            // message.
            if (isHexColour(colour)) {
                reader.colour = colour;
            } else {
                SmartLogger::log("InboxMessageLayer - '%s' is no colour: the colour stays", colour.c_str());
            }
        } else if (second == 'b') {
            reader.emit(reader.colour, reader.bold);
            reader.bold = true;
        } else if (second == '@') {
            // Colour and weight are not reset, so they carry on into the next line.
            reader.emit(reader.colour, reader.bold);
            // Three lines: a fourth joins the third.
            if (reader.line < kLineCount - 1) ++reader.line;
        } else if (text[at + 2] == 'b') {
            reader.emit(reader.colour, true);
            reader.bold = false;
        } else {
            reader.emit(reader.colour, reader.bold);
            // Closing a colour returns to the default and not to an earlier colour, as colours are
            // not stacked.
            reader.colour = kDefaultColour;
        }
        at += needed;
    }
    // The last run has no tag after it to close it. It also closes the open run when the step
    // limit ends the loop early.
    reader.emit(reader.colour, reader.bold);
    return reader.lines;
}
