#pragma once
// Free spins that the server granted for some machines: a message, the machines' tags, the number of free
// spins, their bet and whether the machines are in the VIP lounge. Kept as JSON text in the store until
// they are used (AppSettings::setAdminFreeSpins / getAdminFreeSpins).

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class AdminFreeSpins : public qx::Ref {
public:
    // From the members "message", "themetags" (tags joined by ","), "free_spins", "bet" and "is_vip"; all
    // five must be there. Tags that name no machine are dropped (logged). nullptr (the grant is refused)
    // when no tag remains or a remaining tag is not a machine of its list: the lobby's, or the VIP
    // lounge's when is_vip.
    static AdminFreeSpins* create(qx::Dictionary* dictionary);
    bool init(qx::Dictionary* dictionary);

    // Drops the tags AppSettings::isMachine rejects, keeping the order of the others.
    void removeNonMachineThemeTags();
    // The five members again, tags joined by "," (what the store keeps).
    qx::Dictionary* convertToDictonary() const;

    bool hasFreeSpinsForThemeTag(const std::string& tag) const;
    bool isVip() const { return _isVip; }
    const std::vector<std::string>& getThemeTags() const { return _themeTags; }
    int getFreeSpins() const { return _freeSpins; }
    float getBet() const { return _bet; }
    const std::string& getMessage() const { return _message; }

private:
    AdminFreeSpins() = default;

    std::string _message;
    std::vector<std::string> _themeTags;
    int _freeSpins = 0;
    float _bet = 0.f;
    bool _isVip = false;
};
