#pragma once
// What a bonus game's tests share: the opener a game answers when it ends (it keeps the score and removes the
// game, as the machines do), and a fixture that opens a game with that opener on a running scene.
//
//   class MyGameTest : public bonustest::BonusGameTest<MyGame> {};
//   TEST_F(MyGameTest, Something) {
//       MyGame* game = open();                  // answers `opener`, on `scene`
//       ...
//       EXPECT_EQ(opener.scores, std::vector<double>({250.0}));
//   }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "support/GameTest.h"

namespace bonustest {

class Opener : public qx::Ref {
public:
    // -1 for an end that handed no amount.
    std::vector<double> scores;
    // Removed when it ends; a case that removes the game itself clears this first.
    qx::Node* game = nullptr;

    void onBonusEnded(qx::Ref* score) {
        auto* value = dynamic_cast<qx::Double*>(score);
        scores.push_back(value ? value->getValue() : -1.0);
        if (game) game->removeFromParentAndCleanup(true);
        game = nullptr;
    }
    // A game still open when the case ends goes without an end of its own.
    void removeGame() {
        if (game) game->removeFromParentAndCleanup(true);
        game = nullptr;
    }

    // The game answers this opener and goes on the parent at its own z order; null stays null.
    template <typename T>
    T* adopt(T* made, qx::Node* parent) {
        if (!watch(made)) return nullptr;
        parent->addChild(made);
        return made;
    }
    template <typename T>
    T* adopt(T* made, qx::Node* parent, int zOrder) {
        if (!watch(made)) return nullptr;
        parent->addChild(made, zOrder);
        return made;
    }

private:
    template <typename T>
    bool watch(T* made) {
        if (!made) return false;
        made->registerResponder(this, callfuncO_selector(Opener::onBonusEnded));
        game = made;
        return true;
    }
};

template <typename Game>
class BonusGameTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
    }
    // A new game (of a test's subclass, when it wants members in reach) opened with the opener.
    template <typename T = Game>
    T* open() {
        return adopt(T::create());
    }
    template <typename T>
    T* adopt(T* game) {
        return opener.adopt(game, scene);
    }
    template <typename T>
    T* adopt(T* game, int zOrder) {
        return opener.adopt(game, scene, zOrder);
    }

    // The factory makes a T for that kind, and on a scene it plays its own game, not the shared one (call
    // it inside ASSERT_NO_FATAL_FAILURE).
    template <typename T = Game>
    void expectFactoryMakesItWithItsOwnPlay(int kind) {
        qx::RefPtr<Bonus> made(BonusFactory::GenerateBonus(kind, nullptr));
        ASSERT_NE(dynamic_cast<T*>(made.get()), nullptr);
        scene->addChild(made.get());
        EXPECT_FALSE(made->isSharedPlayRunning());
        made->removeFromParent();
    }
    // Where a node stands in the window (what a finger taps).
    static qx::Vec2 worldPoint(qx::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // The effects played so far whose path holds the name.
    size_t effectsPlayed(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(name) != std::string::npos) ++count;
        return count;
    }
    // The effects played so far at exactly that path.
    size_t effectsPlayedAt(const std::string& path) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path == path) ++count;
        return count;
    }

    qx::Scene* scene = nullptr;
    Opener opener;
};

}  // namespace bonustest
