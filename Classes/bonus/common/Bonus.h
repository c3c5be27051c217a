#pragma once
// The base of every bonus game the machine opens: a full-screen popup that runs its game and reports its
// win once, when it closes, to the responder its opener registered (held, one reference, while it is
// registered): the selector receives the win as an autoreleased qx::Double. While a bonus is open the promotion popups
// are off; closing switches them on.
//
// onClose clamps the win to 0..8000 (kMaxWin) unless the game closes uncapped; a game closed without a
// responder logs it, reports nothing and removes itself (nobody else would, and it swallows every touch).
// A game reports at most once: later closes are ignored. Otherwise the game never removes itself: the
// responder does when it receives the win. A game that leaves the scene without closing switches the
// promotion popups back on.
//
// The shared play, what the bare Bonus plays (every game the factory opens has its own and clears
// m_bSharedPlay in its init): once on screen it shows a "TAP TO COLLECT" prompt and a score drawn through
// the game's RandomSource (kSharedPlayMinScore + a draw modulo kSharedPlayScoreRange, in line bets like every
// bonus score); a tap anywhere collects it, and without a tap it collects by itself after
// kSharedPlayAutoCollectTime seconds.

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageScreens.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Scene;
}  // namespace qx

class Bonus : public ModalLayer, public BonusGame {
public:
    static constexpr double kMaxWin = 8000.0;
    static constexpr int kSharedPlayMinScore = 10;
    static constexpr int kSharedPlayScoreRange = 41;
    static constexpr float kSharedPlayAutoCollectTime = 6.0f;

    // A bare bonus (nothing in the game opens one; the games derive from it).
    static Bonus* create();
    static qx::Scene* scene();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~Bonus() override;

    void registerResponder(qx::Ref* target, qx::SEL_CallFuncO selector) override;
    virtual void onClose(double win);
    virtual void onClose(double win, bool uncapped);
    // The game's score is final (its last pick) or grows (a pick that adds to it): owed from here as the
    // machine's win, so a stop before the close pays it at the next launch. Capped as the close caps it.
    void oweScore(double win, bool uncapped = false);
    virtual void sendBonusNotificationForDebug() {}

    bool isClosed() const { return m_bClosed; }
    bool hasResponder() const { return m_pResponderTarget && m_pfnResponderSelector; }

    // The shared play: whether it runs, the score it will hand back, and its collect (the tap, or the
    // time-out).
    bool isSharedPlayRunning() const { return m_bSharedPlayStarted && !m_bClosed; }
    double getSharedPlayScore() const { return m_dSharedPlayScore; }
    void onSharedPlayCollect(qx::Ref* sender = nullptr);

protected:
    Bonus() = default;
    // What the close hands back for a score: NaN as 0; uncapped, a finite amount from 0 (else 0); capped,
    // within [0, kMaxWin].
    static double closingScore(double win, bool uncapped);
    void startSharedPlay();
    void onSharedPlayTimeOut(float dt);

    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFuncO m_pfnResponderSelector = nullptr;
    bool m_bClosed = false;
    bool m_bSharedPlay = true;
    bool m_bSharedPlayStarted = false;
    double m_dSharedPlayScore = 0.0;
    // The pictures the game shows later in its play, asked for as it opens (its init) and kept while it lives.
    qx::PicturesAhead m_picturesAhead;
};
