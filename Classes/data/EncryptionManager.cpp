/*
 * Applies a repeating 8-byte exclusive-or to a whole file and swaps the result into place through
 * a temporary copy. encryptDecryptAndCleanup runs the two halves in order: encryptDecrypt reads
 * the file into memory, combines it with the key and writes the synced copy, then
 * cleanupAfterEncryption renames that copy over the original. Both halves derive the copy's name
 * from the same path, which is their only link. The shared manager holds the key, so replacing it
 * affects later calls in either direction.
 */
#include "data/EncryptionManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "data/EventReports.h"
#include "data/SmartLogger.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"

// The Java half's backup class scrambles with the same bytes: a build that overrides this must give the
// Java half the same value.
#ifndef QX_BACKUP_SCRAMBLE_KEY
#define QX_BACKUP_SCRAMBLE_KEY 0x5A3C96E12B7D48C5ULL
#endif

namespace {

EncryptionManager* s_shared = nullptr;

// Each failure goes both to the log and to the event reports.
void reportFailure(const char* text) {
    SmartLogger::log("EncryptionManager - %s", text);
    EventReports::get().reportError(text);
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal and does not set bad(); a read error does. An empty
    // file therefore succeeds with no bytes.
    return !in.bad();
}

// Every byte reaches the disk before the caller renames the file into place.
bool writeWholeFileSynced(const std::string& path, const std::string& bytes, mode_t mode) {
    // O_TRUNC empties a copy left from an earlier run, so none of its old bytes can trail the new
    // content.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = true;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        // write may take fewer bytes than offered. If 4096 of 10000 are taken, the next round
        // starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, otherwise a write that makes no progress would loop
        // forever.
        if (n <= 0) {
            ok = false;
        } else {
            written += static_cast<size_t>(n);
        }
    }
    if (ok && qx::SyncCounters::syncFile(fd) != 0) ok = false;
    // Closing happens after a failure as well, so the descriptor is not leaked, and an error
    // reported only at close still fails the write.
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

EncryptionManager* EncryptionManager::sharedManager() {
    if (!s_shared) s_shared = new EncryptionManager();
    return s_shared;
}

EncryptionManager::Key EncryptionManager::defaultKey() {
    const uint64_t value = QX_BACKUP_SCRAMBLE_KEY;
    Key key{};
    // Shifts run from 56 down to 0, independent of the processor's byte order: 0x0102030405060708
    // would give key[0] = 1 and key[7] = 8.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(value >> (8 * (key.size() - 1 - i)));
    return key;
}

EncryptionManager::EncryptionManager() : _key(defaultKey()) {}

EncryptionManager::~EncryptionManager() {
    // Clears the pointer so the next sharedManager call builds a new manager, which starts with
    // the default key again.
    if (s_shared == this) s_shared = nullptr;
}

void EncryptionManager::setKey(const Key& key) {
    // Files scrambled under the previous key can be restored only with that key.
    _key = key;
    SmartLogger::log("EncryptionManager::setKey - scrambling key replaced");
}

std::string EncryptionManager::encryptedFilePath(const std::string& path) const {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path + "_enc";
    // "/a/save.xml" gives "/a/save_enc.xml"; without a dot, "/a/save" gives "/a/save_enc".
    return path.substr(0, dot) + "_enc" + path.substr(dot);
}

void EncryptionManager::scramble(std::string& bytes) const {
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The key position follows the byte's index, so byte 9 uses key byte 1. Data handled in
        // pieces would match only if each piece began at a multiple of 8.
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ _key[i % _key.size()]);
    }
}

bool EncryptionManager::encryptDecrypt(const std::string& path) {
    if (path.empty() || !qx::FileUtils::getInstance()->isFileExist(path)) {
        reportFailure("Encryption/Decryption failed - Couldn't find file");
        return false;
    }
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        reportFailure("Encryption/Decryption failed - Could not open file");
        return false;
    }
    scramble(bytes);

    // The copy takes the original's permissions, so the rename changes only the content.
    struct stat info {};
    // The mask drops the file-type bits and keeps the permission bits; if stat fails, only the
    // owner may read and write.
    const mode_t mode = ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0600;
    const std::string copy = encryptedFilePath(path);
    if (!writeWholeFileSynced(copy, bytes, mode)) {
        ::unlink(copy.c_str());
        reportFailure("Encryption/Decryption failed - Could not create file");
        return false;
    }
    return true;
}

bool EncryptionManager::cleanupAfterEncryption(const std::string& path) {
    // Must be given the same path as encryptDecrypt, or the copy is not found. A failed rename
    // removes the copy, so a retry has to start from encryptDecrypt.
    const std::string copy = encryptedFilePath(path);
    struct stat info {};
    if (::stat(copy.c_str(), &info) != 0) {
        reportFailure("Failed to cleanup after Encryption/Decryption - Couldn't find encrypted file");
        return false;
    }
    // rename() replaces the target in one step: a reader sees the old bytes or the new ones, never a
    // missing or half-written file.
    if (std::rename(copy.c_str(), path.c_str()) != 0) {
        ::unlink(copy.c_str());
        reportFailure("Failed to cleanup after Encryption/Decryption - Error renaming file");
        return false;
    }
    return true;
}

bool EncryptionManager::encryptDecryptAndCleanup(const std::string& path) {
    // Stopping here matters: a file that is missing or unreadable fails before the copy is
    // touched, and going on could rename an older leftover copy over the original.
    if (!encryptDecrypt(path)) return false;
    return cleanupAfterEncryption(path);
}
