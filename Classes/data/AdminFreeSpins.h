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
    // From the server's members "message", "themetags" (tags joined by ","), "free_spins", "bet" and
    // "is_vip". Tags that name no machine are dropped (logged); nullptr when none remains, when a remaining
    // tag has no place in the machine list (the VIP lounge's list when is_vip), or for no dictionary.
    static AdminFreeSpins* create(qx::Dictionary* dictionary);
    ~AdminFreeSpins() override;
    bool init(qx::Dictionary* dictionary);

    bool hasFreeSpinsForThemeTag(const std::string& tag) const;
    bool isVip() const { return _isVip; }
    const std::vector<std::string>& getThemeTags() const { return _themeTags; }
    int getFreeSpins() const { return _freeSpins; }
    double getBet() const { return _bet; }
    const std::string& getMessage() const { return _message; }
    // The dictionary the record was made from (what the store keeps).
    qx::Dictionary* getDictionary() const { return _dictionary; }

private:
    AdminFreeSpins() = default;

    qx::Dictionary* _dictionary = nullptr;
    std::string _message;
    std::vector<std::string> _themeTags;
    int _freeSpins = 0;
    double _bet = 0.0;
    bool _isVip = false;
};
