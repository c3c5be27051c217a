#pragma once
// Scrambles or unscrambles one file in place: byte i is combined by exclusive-or with byte (i mod 8) of
// the scrambling key, so the same call undoes itself. The player-data backup on external storage is kept
// scrambled this way, and the Java half's backup class asks for its own small files to be scrambled too.
//
// The key is a setting: every file the game or the Java backup class scrambles must use the same 8 bytes,
// so the default (the build setting QX_BACKUP_SCRAMBLE_KEY, a 64-bit literal whose most significant byte
// comes first) must stay what the Java half holds. setKey replaces it for the running process. The key is
// never logged.
//
// Replacing a file is atomic: the scrambled bytes go to the scrambled copy (the path with "_enc" inserted
// before its last '.'), which is written, synced to disk and renamed over the original. Until the rename
// the original is untouched, so a failure at any step (the copy cannot be made, a short write, a failed
// sync or rename) leaves the old file whole; a failed copy is removed.
//
// Created on first use and kept for the life of the process; everything runs on the rendering thread.

#include <array>
#include <cstdint>
#include <string>

#include "base/Ref.h"

class EncryptionManager : public qx::Ref {
public:
    using Key = std::array<uint8_t, 8>;

    static EncryptionManager* sharedManager();
    // The compiled-in key (the build setting).
    static Key defaultKey();

    void setKey(const Key& key);

    // The scrambled copy's name: "_enc" inserted before the last '.' anywhere in the path (so a '.' in a
    // folder name counts when the file name has none), or appended when the path has no '.'.
    std::string encryptedFilePath(const std::string& path) const;

    // Writes the file's scrambled (or unscrambled) bytes to its scrambled copy, synced to disk. False when
    // the file is missing, cannot be read or the copy cannot be written completely (the copy is then
    // removed).
    bool encryptDecrypt(const std::string& path);
    // Renames the scrambled copy over the file. False when the copy is missing or the rename fails; the
    // file keeps its old bytes either way.
    bool cleanupAfterEncryption(const std::string& path);
    // encryptDecrypt, then, only when it succeeded, cleanupAfterEncryption, whose result it returns.
    bool encryptDecryptAndCleanup(const std::string& path);

    // Combines the bytes with the key, position 0 being the first byte of the file.
    void scramble(std::string& bytes) const;

    ~EncryptionManager() override;

private:
    EncryptionManager();

    Key _key;
};
