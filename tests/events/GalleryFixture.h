#pragma once
// What the collection gallery tests share: a running scene with a plain parent for the screen under test, the
// audio calls counted by path, a listener that counts its calls, and the child of a kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/AppSettings.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace gallerytest {

constexpr const char* kClick = "Sound/AllSound/button_press.mp3";

// Counts the calls of each listener kind a gallery takes.
class Listener : public qx::Ref {
public:
    void onContinue() { ++continues; }
    void onBack() { ++backs; }
    int continues = 0;
    int backs = 0;
};

// Whether the sprite shows that picture (a name as Tools::imageNameForName gives it).
inline bool shows(const qx::Sprite* sprite, const std::string& picture) {
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& name = sprite->getTexture()->getName();
    return name.size() >= picture.size() && name.compare(name.size() - picture.size(), picture.size(), picture) == 0;
}

template <typename T>
T* childOf(qx::Node* parent) {
    T* found = nullptr;
    for (qx::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found = typed;
    }
    return found;
}

class GalleryFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        _parent = qx::Node::create();
        runScene()->addChild(_parent);
    }

    qx::Node* parent() const { return _parent; }

    // The machine may be entered (unlocked for good, its package on the device) or not (locked).
    static void allowMachine(const std::string& tag, bool allowed) {
        AppSettings::setIsStagePermanentlyUnlocked(tag, allowed);
        if (allowed) {
            std::error_code error;
            std::filesystem::create_directories(Tools::getAssetsPathByStage(tag), error);
            qx::FileUtils::getInstance()->purgeCachedEntries();
        }
        ASSERT_EQ(Tools::canEnterTheme(tag), allowed) << tag;
    }

    // The audio calls of that kind whose path ends so.
    size_t played(qx::AudioEventKind kind, const std::string& ending) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == kind && event.path.size() >= ending.size() &&
                event.path.compare(event.path.size() - ending.size(), ending.size(), ending) == 0)
                ++count;
        }
        return count;
    }
    size_t clicks() const { return played(qx::AudioEventKind::PLAY_EFFECT, kClick); }

private:
    qx::Node* _parent = nullptr;
};

}  // namespace gallerytest
