#pragma once
// The double-or-nothing gamble on the last win: a face-down card beside the row of the last four cards drawn,
// a red and a black button, take-win and close. A right colour doubles the stake (counted up on the win
// label, icons flying to it), a wrong one loses it and closes the gamble 1.5 s after the reveal; five right
// colours end it with 32 times the stake. Take-win and close end it with the stake reached.
//
// The chance that a draw has the guessed colour is the opener's SymbolRatesService's card-draw probability
// (the open machine's when none is given). A card shown in the history row never comes up again until it
// has left the row; the row (g_CardSeries) lives as long as the process and is shared by every gamble.
//
// Each guess is settled as its card is drawn, before the reveal: the win it makes goes to the opener's
// GambleHost (the responder, or without one the parent), which owes or charges it in a commit of its own. The
// result is handed on once, when the gamble closes: to the responder as an Array of [qx::Double win,
// qx::Bool played], retained for it (the responder releases it), or, without a responder, to the parent
// stage's removeDoubleOrNothingLayerWithWin(win, played); the win is the one the guesses settled. The popup
// never removes itself: whoever gets the result does. Draws go through RandomSource; timed steps are engine
// actions. Game thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageScreens.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class SymbolRatesService;

enum CARD_COLOR { CARD_COLOR_RED = 0, CARD_COLOR_BLACK = 1 };

// Suits 0 and 1 are red, 2 and 3 black; values 1 to 13.
struct CARD {
    int suit = 1;
    int color = CARD_COLOR_RED;
    int value = 0;
};

// The last four cards drawn, oldest first.
extern CARD g_CardSeries[4];
extern bool g_CardSeriesInitialized;

class DoubleOrNothing : public ModalLayer, public GambleScreen {
public:
    // The buttons' tags, for a scripted player.
    static constexpr int kRedButtonTag = 2910601;
    static constexpr int kBlackButtonTag = 2910602;
    static constexpr int kTakeWinButtonTag = 2910603;
    static constexpr int kCloseButtonTag = 2910604;
    static constexpr int kMaxDraws = 5;
    static constexpr int kDefaultGuessChance = 40;
    static constexpr float kFirstTurn = 0.25f;
    static constexpr float kSecondTurn = 0.44230768f;
    static constexpr float kCountTick = 0.05f;
    static constexpr float kCountDelay = 0.5f;
    static constexpr float kShiftTime = 0.7f;
    static constexpr float kCloseDelay = 1.0f;
    static constexpr float kFadeTime = 0.5f;

    // The pictures the gamble shows as it opens: its frame, buttons and labels' fonts, the closed card and the
    // row of the last cards drawn (the whole deck before the first gamble draws it).
    static std::vector<std::string> pictures();
    static DoubleOrNothing* createWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector, SymbolRatesService* rates);
    bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector, SymbolRatesService* rates);
    static DoubleOrNothing* create();
    bool init() override;
    ~DoubleOrNothing() override;

    // The stake; the opener calls it right after creation.
    void setInitialWin(double win) override;
    qx::Node* asNode() override { return this; }
    void setGuessChance(int percent) { m_nGuessChance = percent; }

    void onRed(qx::Ref* sender = nullptr);
    void onBlack(qx::Ref* sender = nullptr);
    void onTakeWin(qx::Ref* sender = nullptr);
    // The close button, the take-win button and the end of the gamble.
    void onClose(qx::Ref* sender = nullptr);

    CARD drawCardWithGuess(CARD_COLOR guess, int percent);
    static bool seriesContainsCard(const CARD& card);
    std::string getCardImageName(const CARD& card) const;
    // The number in a card's image name: the value plus 26, 0, 13 or 39 by suit 0 to 3 (0 for any other).
    static int cardImageNumber(const CARD& card);
    void setBtnEnabled(bool enabled);
    void doubleAgain();
    void closeLayerAfterDelay(float seconds);
    void removeSceneCache();

    double getInitialWin() const { return m_dInitialWin; }
    double getCurrentWin() const { return m_dCurrentWin; }
    // The win the guesses drawn so far make (the stake before the first), which the close hands on.
    double getSettledWin() const { return m_dSettledWin; }
    int getGuessChance() const { return m_nGuessChance; }
    int getDrawsRemaining() const { return m_nDrawsRemaining; }
    int getCorrectGuesses() const { return m_nCorrectGuesses; }
    bool wasPlayed() const { return m_bPlayed; }
    bool isChoiceEnabled() const { return m_bChoiceEnabled; }
    bool isResultHandedOn() const { return m_bResultHandedOn; }
    const std::vector<qx::Sprite*>& getRowCards() const { return m_vRowCards; }
    qx::Sprite* getFlipCard() const { return m_pFlipCard; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::LabelBMFont* getCouldLabel() const { return m_pCouldLabel; }
    qx::LabelBMFont* getDrawsLabel() const { return m_pDrawsLabel; }
    qx::MenuItem* getRedItem() const { return m_pRedItem; }
    qx::MenuItem* getBlackItem() const { return m_pBlackItem; }
    qx::MenuItem* getTakeWinItem() const { return m_pTakeWinItem; }
    qx::MenuItem* getCloseItem() const { return m_pCloseItem; }

protected:
    DoubleOrNothing() = default;

    void initCardArrays();
    void initLoad();
    void initCards();
    void loadHistoryCards();
    void onChoiceMade(CARD_COLOR guess);
    void startRevealingCardsAnimation();
    void displayNewSide();
    void decreaseAttemptsRemaining();
    void moveClosedCard();
    void startRisingWin();
    void startRisingWinDelay();
    void onRisingWinTimer(float dt);
    void startShiftCardsAnimation();
    void endCardsAnimation();
    void shootCurrencyAtBalance(int count, const qx::Vec2& from);
    // The coin (or black diamond) the right guesses throw, by the machine's currency.
    static std::string currencyIcon();
    void updateWinLabel();
    void updateYouCouldLabel();
    void updateAttemptsRemaining();
    void handOn(bool played);

    std::string m_sAssetFolder;
    std::string m_sCardsDeckFolder;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pWinFrame = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::Sprite* m_pGuessColorText = nullptr;
    qx::LabelBMFont* m_pCouldLabel = nullptr;
    qx::MenuItem* m_pCloseItem = nullptr;
    qx::MenuItem* m_pRedItem = nullptr;
    qx::MenuItem* m_pBlackItem = nullptr;
    qx::MenuItem* m_pTakeWinItem = nullptr;
    qx::Sprite* m_pCloseDisabled = nullptr;
    qx::Sprite* m_pRedDisabled = nullptr;
    qx::Sprite* m_pBlackDisabled = nullptr;
    qx::Sprite* m_pTakeWinDisabled = nullptr;
    qx::Sprite* m_pFlipCard = nullptr;
    int m_nGuessChance = kDefaultGuessChance;
    qx::LabelBMFont* m_pDrawsLabel = nullptr;
    std::vector<qx::Sprite*> m_vRowCards;
    CARD m_RedCards[26];
    CARD m_BlackCards[26];
    // The deck's faces and the thrown currency, asked for as the gamble opens and held while it lives.
    qx::PicturesAhead m_picturesAhead;
    bool m_bLastGuessCorrect = true;
    float m_fCardSpacing = 0.f;
    float m_fFirstSlotX = 0.f;
    int m_nDrawsRemaining = kMaxDraws;
    int m_nCorrectGuesses = 0;
    double m_dCurrentWin = 0.0;
    double m_dInitialWin = 0.0;
    double m_dSettledWin = 0.0;
    double m_dRisingStep = 0.0;
    double m_dTargetWin = 0.0;
    bool m_bShowingFace = false;
    bool m_bPlayed = false;
    bool m_bChoiceEnabled = true;
    qx::Sprite* m_pBackSource = nullptr;
    qx::Sprite* m_pFaceSource = nullptr;
    qx::Sprite* m_pClosedCardTemplate = nullptr;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFuncO m_pfnResponderSelector = nullptr;
    // Set once the result has gone to the responder or the stage: a second close hands nothing on.
    bool m_bResultHandedOn = false;
};
