#pragma once
// Bonus game number 26, higher or lower: the player picks one of three face-down cards, then makes five
// guesses whether the next card, drawn from the same 52-card deck, is higher or lower than the current one
// (equal ranks count as right either way; the ace is the lowest). Each right guess adds 250; after the
// fifth guess a win of 0 is raised to 250, the five guesses are reported ("HILO_RESULT") and the win goes
// back through the bonus base's capped close, a score in line bets.
//
// The deck is never shuffled: every draw takes a card at a RandomSource position out of those not yet
// drawn, so no card comes twice. The flow is timed by the engine's actions on the game and its nodes
// (a pick reveals for 3.0 s, a guess resolves for 2.5 s, the end takes 3.5 s); the buttons are disabled
// while a guess resolves and presses on the cards after the pick are ignored.
//
// Every picture, the win font, the particle effects and the sounds are the "hilogame" feature's.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class Array;
class LabelBMFont;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace qx

class DeckCard;

class HiLoGame : public Bonus {
public:
    static constexpr const char* kFeature = "hilogame";
    static constexpr int kRightGuessWin = 250;
    static constexpr int kMinimumWin = 250;
    static constexpr int kTurns = 5;
    static constexpr int kPickTitleTag = 564353;
    static constexpr int kFirstTurnIndicatorTag = 564355;
    // Tags for a scripted player's tap-node: the three cards to pick from and the two buttons.
    static constexpr int kPickCardTag = 22601;
    static constexpr int kHigherButtonTag = 22602;
    static constexpr int kLowerButtonTag = 22603;

    static HiLoGame* create();
    static qx::Scene* scene();
    // What the guesses show once a card is picked (the titles, buttons, win box, turn markers, the particles'
    // glow and the win font), decoded as the game opens.
    static std::vector<std::string> laterPictures();
    // What it makes sprites of as it opens (its background, the pick's title, every card's face and cover), for
    // its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~HiLoGame() override;

    void onCardPressed(qx::Ref* item);
    void onHiLoButtonsPressed(qx::Ref* item);

    void loadWillNextCardBeHigherOrLowerScreen();
    void onCurrentGuessOver();
    void endGame();

    // ---- the steps of the flow -------------------------------------------------------------------------
    void loadBackground();
    void createCardDeck();
    void loadPickACardScreen();
    DeckCard* pickRandomCardFromAvailableDeck();
    void onInitialCardWasPicked(DeckCard* card);
    void startNextGuess();
    DeckCard* slideInRandomCardFromDeckToQuestionedCardPosition();
    void slideCardToDiscardedCardsPile(DeckCard* card);
    void addCardToDiscardedPile(DeckCard* card);
    void startWinCoinCountToValue(double target, double from, qx::LabelBMFont* label, float duration);
    void slideCardToSelectedCardPosition(DeckCard* card);
    void loadHiLoInitialScreen();
    void updateWinLabelWithValue(double value);
    bool isHighRes() const;
    float randomFloatBetween(float a, float b);

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getWin() const { return m_nWin; }
    int getTurn() const { return m_nTurn; }
    bool isInitialCardChosen() const { return m_nInitialCardChosen != 0; }
    DeckCard* getCurrentCard() const { return m_pCurrentCard; }
    DeckCard* getQuestionedCard() const { return m_pQuestionedCard; }
    const std::vector<DeckCard*>& getAvailableDeck() const { return m_availableDeck; }
    const std::vector<DeckCard*>& getDrawnCards() const { return m_drawnCards; }
    const std::vector<DeckCard*>& getDiscardedCards() const { return m_discardedCards; }
    qx::MenuItem* getHigherButton() const { return m_pHigherButton; }
    qx::MenuItem* getLowerButton() const { return m_pLowerButton; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::Array* getGuessResults() const { return m_pGuessResults; }
    qx::Node* getContainer() const { return m_pContainer; }

protected:
    HiLoGame() = default;
    qx::Sprite* picture(const char* name) const;
    qx::Vec2 leftSlot(DeckCard* card) const;
    qx::Vec2 rightSlot(DeckCard* card) const;
    void addParticle(const char* name, qx::Node* parent, const qx::Vec2& at);
    void replaceTurnMarker(int turn, const char* name);

    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pBackground = nullptr;
    qx::Size m_sizeWin;
    int m_nInitialCardChosen = 0;
    qx::MenuItem* m_pHigherButton = nullptr;
    qx::MenuItem* m_pLowerButton = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::Node* m_pWinBox = nullptr;
    int m_nWin = 0;
    int m_nTurn = 0;
    // Every card is held from its creation until the game goes; the three lists only name them.
    std::vector<DeckCard*> m_allCards;
    std::vector<DeckCard*> m_availableDeck;
    std::vector<DeckCard*> m_drawnCards;
    std::vector<DeckCard*> m_discardedCards;
    DeckCard* m_pCurrentCard = nullptr;
    DeckCard* m_pQuestionedCard = nullptr;
    qx::Array* m_pGuessResults = nullptr;
    bool m_bGuessResolving = false;
};
