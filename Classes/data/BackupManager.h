#pragma once
// The backup of the player data (a scrambled copy of the key-value store's file) and its restore.
// Created on first use and kept for the life of the process.

#include <string>

#include "base/Ref.h"

class BackupManager : public qx::Ref {
public:
    static BackupManager* sharedManager();
    void checkIfDataReset();
    void backupUserData(const std::string& reason, bool report);

private:
    BackupManager() = default;
};
