#pragma once
// The statistics bridge's platform-neutral manager: it hands statistics events to the Java half's statistics
// manager and answers its data protocol with fixed values. One object for the process, made on first use.

#include <string>

class CStatisticsManager {
public:
    static CStatisticsManager* sharedManager();
    static CStatisticsManager* shared();

    // The data protocol offered to the Java half.
    std::string getSupportId() const { return std::string(); }
    int getCurrentLevel() const { return 0; }
    int getCurrentHardValue() const { return 0; }
    int getCurrentSoftValue() const { return 0; }

    void onUserAuthorized(const std::string& userId) { _userId = userId; }
    const std::string& getUserId() const { return _userId; }

private:
    CStatisticsManager() = default;

    std::string _userId;
};
