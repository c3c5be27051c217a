#pragma once
// The popup that announces free spins the server granted (AdminFreeSpins) over the lobby and lets the
// player pick the machine to play them on. The player taps a machine's banner (tag kMachineButtonTag + i)
// or the play button under it (kPlayButtonTag + i), i from 0 to 2: the other banners fade and 0.3 s later
// the machine opens with the free spins, or, when its files are missing, its download starts and its banner
// shows the progress; the finished download opens the picked machine. The close button (kCloseButtonTag)
// closes the popup. For a VIP grant while the lounge is not downloaded yet, the popup only offers the
// lounge: its play button (kPlayLoungeButtonTag) and the close button both start the lounge's download
// and close. At most three machines are offered. Rendering thread only.

#include <array>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

class AdminFreeSpins;

namespace qx {
class Menu;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx

class AdminFreeSpinsLayer : public ModalLayer {
public:
    static constexpr int kMaxMachines = 3;
    static constexpr int kCloseButtonTag = 8611;
    static constexpr int kPlayLoungeButtonTag = 8612;
    static constexpr int kMachineButtonTag = 8621;
    static constexpr int kPlayButtonTag = 8631;

    // The tag is not used (the lobby passes an empty one).
    static AdminFreeSpinsLayer* createWithThemeTag(const std::string& themeTag, AdminFreeSpins* grant);
    bool initWithThemeTag(const std::string& themeTag, AdminFreeSpins* grant);
    // The pictures the popup of the grant shows, as it makes them: what its opener has decoded on the workers
    // before it builds it.
    static std::vector<std::string> pictures(AdminFreeSpins* grant);
    ~AdminFreeSpinsLayer() override;

    void onMachine(qx::Ref* item);
    void openStage(const std::string& tag);
    void close(qx::Ref* sender = nullptr);
    void downloadLoungeAndClose(qx::Ref* sender = nullptr);

    void downloadProgressChanged(qx::Ref* progress);
    void themeDownloadFinished(qx::Ref* tag);
    void downloadVIPProgressChanged(qx::Ref* progress);
    void themeVIPDownloadFinished(qx::Ref* tag);
    void setProgressBarPercentage(int percent, int index);
    void setVIPLoungeProgressBarPercentage(int percent, int index);

    AdminFreeSpins* getRecord() const { return grant; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getPlayLoungeButton() const { return playLoungeButton; }
    const std::vector<std::string>& getOfferedTags() const { return offeredTags; }
    const std::vector<qx::MenuItem*>& getMachineButtons() const { return machineButtons; }
    const std::vector<qx::MenuItem*>& getPlayButtons() const { return playButtons; }
    qx::Node* getContainer() const { return container; }
    // The download display of machine i: frame, caption, bar background and bar (null past the offered).
    qx::Sprite* getProgressFrame(int index) const;
    qx::ProgressTimer* getProgressBar(int index) const;
    bool isPicked() const { return picked; }
    bool isClosing() const { return closing; }

protected:
    AdminFreeSpinsLayer() = default;

private:
    void displayFreeSpinsWithThemes();
    void displayFirstTimeVIPLoungeFreeSpins();
    void loadDownloadProgressBars();
    void loadVIPDownloadProgressBars();
    void loadProgressBar(int index, qx::Node* parent, const qx::Vec2& centre);
    void progressChanged(qx::Ref* progress, bool vip);
    void downloadFinished(qx::Ref* tag, bool vip);
    void openChosenStage();
    qx::Sprite* addPicture(const std::string& file, float x, float y);
    void addFreeSpinsLabel(const char* font, float x, float y, float scale);
    void addMessageLabel(float x, float y, float scale, bool yellow);
    void addCloseButton(const std::string& normal, const std::string& pressed, float x, float y,
                        qx::SEL_MenuHandler selector, qx::Menu* menu = nullptr);

    int machineCount = 0;
    qx::Node* container = nullptr;
    qx::Menu* machineMenu = nullptr;
    qx::Menu* playMenu = nullptr;
    std::array<qx::Sprite*, kMaxMachines> progressFrames{};
    std::array<qx::Sprite*, kMaxMachines> progressCaptions{};
    std::array<qx::Sprite*, kMaxMachines> progressBarBacks{};
    std::array<qx::ProgressTimer*, kMaxMachines> progressBars{};
    bool closing = false;
    bool picked = false;
    AdminFreeSpins* grant = nullptr;

    qx::Size box;
    std::vector<std::string> offeredTags;
    std::vector<qx::MenuItem*> machineButtons;
    std::vector<qx::MenuItem*> playButtons;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* playLoungeButton = nullptr;
    std::string chosenTag;
    bool observing = false;
};
