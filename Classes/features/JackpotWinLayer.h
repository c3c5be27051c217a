#pragma once
// The jackpot win screen, a popup over the machine (ModalLayer), in one of two forms chosen when it is built:
//
// - featured, once the "jackpot_win_experience" package is downloaded: a full-screen show (background and
//   shine, a falling "jackpot" title, golden bars dropping, coin piles rising) whose coin box counts the amount
//   up from 0 over 6 s in 199 steps (the feature's coin sound on every tenth) while coins spray; the collect
//   button first cuts the count short (the next step shows the whole amount), and once the count has ended
//   closes the screen. Timeline: the "win" title at 1 s, the second phase (coin box, count, piles) at 1.532 s,
//   the collect button in from 2.532 s.
// - default, while the package is missing: "Others/JackpotScreen/Bg_Jackpot" with the amount (shown once the
//   opener calls setLabel) and two buttons that both close.
//
// Closing: once. A registered responder is called (its owner removes the screen); without one the parent's
// removeJackWinLayer() removes it, only when the parent is a slot stage; under any other parent the screen
// takes itself away, so that no orphan blocker stays over the screen. The stage's path never removes itself.
//
// Amounts are doubles: a jackpot above 2^24 coins shows and counts to its exact whole amount.
//
// Kinds of jackpot screen (MiniJackpotWinLayer) replace initLoad with a layout of their own and keep their
// label in `winLabel`; the teardown (removeSceneCache) then finds none of the forms' nodes and leaves theirs.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class JackpotWinLayer : public ModalLayer {
public:
    static constexpr const char* kFeatureTag = "jackpot_win_experience";
    // Children of the featured form.
    static constexpr int kCurtainTag = 1602081830;
    static constexpr int kBackgroundTag = 1602081831;
    static constexpr int kShineTag = 1602081832;
    static constexpr int kPileBackTag = 1602081833;
    static constexpr int kPileFrontTag = 1602081834;
    static constexpr int kJackpotTitleTag = 1602081835;
    static constexpr int kWinTitleTag = 1602081836;
    static constexpr int kCoinBoxTag = 1602081837;
    static constexpr int kCollectMenuTag = 1602081838;
    static constexpr int kWinLabelTag = 1602081839;
    static constexpr int kCoinsEmitterTag = 1602081840;
    static constexpr int kGoldenBars = 15;
    static constexpr int kCountSteps = 199;
    static constexpr float kCountDuration = 6.f;
    static constexpr float kSecondPhaseDelay = 1.532f;

    // The pictures the screen makes sprites of as it opens (the feature's, or the plain screen's without its
    // package), for its opener to have decoded first.
    static std::vector<std::string> pictures();
    // Has those decoded on the workers, with the page of the feature's amount font.
    static void preloadPictures();
    static JackpotWinLayer* create();
    // create(), then the amount stored.
    static JackpotWinLayer* createWithWinningSum(double win);

    // The modal layer, the flags and the responder cleared, then initLoad.
    bool init() override;
    // Chooses the form by the feature package's presence.
    virtual void initLoad();
    void initLoadDefaultJackpot();
    void initLoadFeaturedJackpot();

    // Stores the amount; the default form also shows it (thousands commas, no decimals).
    void setLabel(double amount);
    // Called instead of the parent stage when the screen closes.
    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);

    // From 0 to the target in kCountSteps steps over the duration, on the label's own actions.
    void startWinCoinCountToValue(double target, qx::LabelBMFont* label, float duration);
    // The featured collect button: cuts the count short, or closes once it has ended.
    void removeJackpotWinExperience(qx::Ref* sender);
    // The default form's buttons, and the end of the featured collect.
    void onClose(qx::Ref* sender);
    // Frees what the form built (the destructor calls it); a node not there is passed over.
    void removeSceneCache();

    ~JackpotWinLayer() override;

    double getWinningSum() const { return winningSum; }
    bool hasDefaultLayout() const { return isDefaultLayout; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    bool isCountFinished() const { return countFinished; }
    bool isSkipRequested() const { return skipRequested; }
    double getCountedValue() const { return countedValue; }
    int getCountTicks() const { return countTicks; }
    bool isClosed() const { return m_bClosed; }
    qx::MenuItem* getCloseItem() const { return closeItem; }
    qx::MenuItem* getFacebookItem() const { return facebookItem; }
    qx::MenuItem* getCollectItem() const { return collectItem; }
    qx::ParticleSystemQuad* getCoinsEmitter() const { return coinsEmitter; }

protected:
    JackpotWinLayer() = default;

    qx::Size winSize;
    qx::Vec2 contentOffset;
    qx::Sprite* backgroundSprite = nullptr;
    qx::MenuItem* facebookItem = nullptr;
    qx::MenuItem* closeItem = nullptr;
    // Retained from its creation until the teardown: it joins the coin box only when the count starts.
    qx::ParticleSystemQuad* coinsEmitter = nullptr;
    double winningSum = 0.0;
    qx::Ref* responderTarget = nullptr;
    qx::SEL_CallFunc responderSelector = nullptr;
    bool isDefaultLayout = false;
    bool countFinished = false;
    bool skipRequested = false;
    unsigned int musicEffectId = 0;
    double countedValue = 0.0;
    int countTicks = 0;
    qx::LabelBMFont* winLabel = nullptr;
    // The featured collect button.
    qx::MenuItem* collectItem = nullptr;
    // The featured form's bars, children until they start to fall.
    std::vector<qx::Node*> goldenBars;
    bool m_bClosed = false;

private:
    void startSecondPhase();
    void countStep(double target, qx::LabelBMFont* label);
    void showCountedValue(qx::LabelBMFont* label, double value);
    void stopCoins();
    // The close once: the responder, else the parent stage, else the screen itself.
    void closeLayer();
};
