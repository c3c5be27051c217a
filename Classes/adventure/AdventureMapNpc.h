#pragma once
// A fake friend shown on the adventure map when the player has no friends of the social network to show:
// the friend's picture (retained while the record lives), name and the stage the map puts them on.

#include <string>

#include "base/Ref.h"

namespace qx {
class Sprite;
}  // namespace qx

class AdventureMapNpc : public qx::Ref {
public:
    // Autoreleased; never fails.
    static AdventureMapNpc* createWithSprite(qx::Sprite* sprite, const std::string& name);
    bool initWithSprite(qx::Sprite* sprite, const std::string& name);
    ~AdventureMapNpc() override;

    qx::Sprite* getSprite() const { return p_Sprite; }
    const std::string& getName() const { return s_Name; }
    int getStageIndex() const { return n_StageIndex; }
    void setStageIndex(int index) { n_StageIndex = index; }

private:
    AdventureMapNpc() = default;

    qx::Sprite* p_Sprite = nullptr;
    std::string s_Name;
    int n_StageIndex = 0;
};
