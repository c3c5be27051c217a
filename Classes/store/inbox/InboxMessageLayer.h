#pragma once
// One row of the inbox window: the message's picture, its marked-up text, an optional countdown, an action
// button (tag kActionButtonTag: claims the message through the record's click callback) and a delete button
// (tag kDeleteButtonTag: posts "INBOX_MESSAGE_CLOSED_EVENT" with the record). A message that opens a machine
// doubles its action button as the machine's download bar. Pictures and fonts come from the feature package
// "inbox", except the loading circle.

#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx
class InboxMessageData;

class InboxMessageLayer : public qx::Layer {
public:
    static constexpr int kActionButtonTag = 8921;
    static constexpr int kDeleteButtonTag = 8922;

    // One run of the marked-up text: its characters, colour ("#RRGGBB") and weight.
    struct TextRun {
        std::string text;
        std::string color;
        bool bold = false;
    };
    // The mark-up reader: exactly three lines of runs.
    using TextLines = std::vector<std::vector<TextRun>>;

    static InboxMessageLayer* createWithMassageData(InboxMessageData* record);
    // The pictures every row shows whatever its message (the coupon's own picture aside), and its fonts' pages.
    static std::vector<std::string> pictures();
    bool initWithMessageData(InboxMessageData* record);
    ~InboxMessageLayer() override;

    void initLoad();
    void onMessagePressed(qx::Ref* sender = nullptr);
    void onClosePressed(qx::Ref* sender = nullptr);
    // A button's look of its state: white in 0.05 s when enabled, grey in 0.5 s when not.
    static void tintButton(qx::MenuItem* button, bool enabled);
    void setMessageButtonEnable(bool enabled);
    void setCloseButtonEnable(bool enabled);
    void setCouponSprite(const std::string& path);

    void loadDownloadProgressBars();
    void setProgressBarPercentage(int percent);
    void downloadProgressChanged(qx::Ref* object);
    void themeDownloadFinished(qx::Ref* object);

    void onTimer(float dt = 0.f);
    void setRemainingLabel();
    void setRemaining(long long seconds);

    void showLoadingBar();
    void removeLoadingBar();
    void setIsDownloading(bool downloading);
    bool isDownloading() const;

    qx::Node* getTextNodeFromInboxText(const std::string& text);
    static TextLines parseMessageStringFromServer(const std::string& text);

    InboxMessageData* getMessageData() const { return messageData; }
    qx::MenuItem* getCtaButton() const { return ctaButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::LabelBMFont* getCtaLabel() const { return ctaLabel; }
    qx::LabelBMFont* getTimerLabel() const { return timerLabel; }
    qx::ProgressTimer* getProgressTimer() const { return progressTimer; }
    qx::Sprite* getLoadingCircle() const { return loadingCircle; }
    qx::Sprite* getCouponImage() const { return couponImage; }
    long long getRemaining() const { return remaining; }

protected:
    InboxMessageLayer() = default;

private:
    // The action button's caption, fitted to that share of the button's width.
    void setCaption(const std::string& text, float widthFraction);
    // "DOWNLOADING" on a disabled button.
    void showDownloadingCaption();
    // What the bar shows for a progress of that package; -1 when the package is none of the row's.
    int shownPercentage(const std::string& package, int percent) const;

    qx::Sprite* background = nullptr;
    std::string messageText;
    qx::Node* textNode = nullptr;
    qx::LabelBMFont* timerLabel = nullptr;
    qx::LabelBMFont* ctaLabel = nullptr;
    qx::MenuItem* ctaButton = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::Sprite* couponImage = nullptr;
    qx::Sprite* timerSprite = nullptr;
    qx::ProgressTimer* progressTimer = nullptr;
    qx::Sprite* buttonBar = nullptr;
    long long remaining = 0;
    qx::Sprite* loadingCircle = nullptr;
    InboxMessageData* messageData = nullptr;  // held with a reference
    bool observesDownloads = false;
    qx::Size couponBox;     // the placeholder's size, into which the message's picture is fitted
    float textWidth = 0.f;  // the widest line of the text node, unscaled
};
