#pragma once
// The VIP lounge screen. Its machine tiles and decorations come with the lounge's own work; machines leave
// to it through scene().

#include <string>

#include "nodes/Layer.h"

namespace qx {
class Scene;
}  // namespace qx

class VipLounge : public qx::Layer {
public:
    static qx::Scene* scene();
    static VipLounge* create();
    bool init() override;
    ~VipLounge() override;
    // The lounge while it exists, else nullptr.
    static VipLounge* Instance();

    // The address the player typed in the Java half's e-mail dialog of the lounge's sign-in. Kept for the
    // sign-in that comes with the lounge's own work, and never logged: it is the player's.
    void emailEditBoxCallbackFunc(const std::string& text);
    const std::string& getEnteredEmail() const { return _email; }

protected:
    VipLounge() = default;

private:
    std::string _email;
};
