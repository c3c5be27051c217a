// The store's redo logs: what flush() appends on the caller's thread, and what an open replays (see
// KeyValueStore.h).
//
// A log is a run of records, each one flush:
//   "QXR1", body size (u32), CRC-32 of the body (u32), body
//   body: flush number (u64), change count (u32), changes
//   change: type (u8, 0 = removed, else KeyValueType), key size (u32), key, value
//   value: bool u8, int 4, long 8, float 4, double 8 bytes, string size (u32) and bytes
// Numbers are little-endian. Reading stops at the first record that is short or fails its CRC: a process
// killed in the middle of an append leaves one, and that flush never returned.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "platform/KeyValueStore.h"

namespace qx {
namespace {

constexpr char kMagic[4] = {'Q', 'X', 'R', '1'};
constexpr size_t kHeaderSize = 12;
// Far more than any flush of the game; a size past it is damage, not a record.
constexpr uint32_t kMaxBody = 1u << 30;

void putNumber(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void putBytes(std::string& out, const std::string& bytes) {
    putNumber(out, bytes.size(), 4);
    out.append(bytes);
}

class Reader {
public:
    Reader(const char* data, size_t size) : _data(data), _size(size) {}
    bool number(uint64_t& value, int bytes) {
        if (_size - _at < static_cast<size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(_data[_at + i])) << (8 * i);
        _at += static_cast<size_t>(bytes);
        return true;
    }
    bool bytes(std::string& out) {
        uint64_t size = 0;
        if (!number(size, 4) || _size - _at < size) return false;
        out.assign(_data + _at, static_cast<size_t>(size));
        _at += static_cast<size_t>(size);
        return true;
    }
    bool done() const { return _at == _size; }

private:
    const char* _data;
    size_t _size;
    size_t _at = 0;
};

uint32_t crcOf(const char* data, size_t size) {
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string KeyValueStore::redoLogPath(const std::string& path, int which) {
    return path + (which == 0 ? "-redo0" : "-redo1");
}

void KeyValueStore::openRedoLogsLocked() {
    closeRedoLogsLocked();
    _seq = 0;
    _currentLog = 0;
    for (int which = 0; which < 2; ++which) {
        _logs[which].fd = ::open(redoLogPath(_filePath, which).c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    // The lock belongs to the open file, so a second store of this process is refused as another process is.
    _ownsLogs = _logs[0].fd >= 0 && _logs[1].fd >= 0 && ::flock(_logs[0].fd, LOCK_EX | LOCK_NB) == 0;
    if (!_ownsLogs) {
        if (_logs[0].fd >= 0 || _logs[1].fd >= 0) {
            log("KeyValueStore: the redo logs of %s are in use by another store; this one writes the file directly",
                _filePath.c_str());
        } else {
            log("KeyValueStore: cannot create the redo logs of %s (%s); flushes write the file directly",
                _filePath.c_str(), std::strerror(errno));
        }
        closeRedoLogsLocked();
    }
}

void KeyValueStore::closeRedoLogsLocked() {
    std::lock_guard<std::mutex> logs(_logMutex);
    for (RedoLog& redo : _logs) {
        if (redo.fd >= 0) ::close(redo.fd);  // also releases the lock
        redo = RedoLog();
    }
    _ownsLogs = false;
}

void KeyValueStore::replayRedoLogsLocked() {
    struct Record {
        uint64_t seq;
        int log;
        std::string body;
    };
    std::vector<Record> records;
    size_t sizes[2] = {0, 0};
    for (int which = 0; which < 2; ++which) {
        const std::string path = redoLogPath(_filePath, which);
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        while (bytes.size() - at >= kHeaderSize && std::memcmp(bytes.data() + at, kMagic, 4) == 0) {
            Reader header(bytes.data() + at + 4, 8);
            uint64_t size = 0, crc = 0;
            header.number(size, 4);
            header.number(crc, 4);
            if (size > kMaxBody || bytes.size() - at - kHeaderSize < size) break;
            const char* body = bytes.data() + at + kHeaderSize;
            if (crcOf(body, static_cast<size_t>(size)) != crc) break;
            uint64_t seq = 0;
            Reader(body, static_cast<size_t>(size)).number(seq, 8);
            records.push_back(Record{seq, which, std::string(body, static_cast<size_t>(size))});
            at += kHeaderSize + static_cast<size_t>(size);
        }
        if (at < bytes.size()) {
            log("KeyValueStore::open - %s ends in %zu bytes that are no whole record (a flush cut short); dropped",
                path.c_str(), bytes.size() - at);
        }
        sizes[which] = bytes.size();
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.seq < b.seq; });
    size_t changes = 0;
    for (const Record& record : records) {
        Reader body(record.body.data(), record.body.size());
        uint64_t seq = 0, count = 0;
        body.number(seq, 8);
        body.number(count, 4);
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t type = 0;
            std::string key;
            if (!body.number(type, 1) || !body.bytes(key)) break;
            Value value;
            uint64_t number = 0;
            bool ok = true;
            switch (static_cast<KeyValueType>(type)) {
                case KeyValueType::NONE:
                    break;
                case KeyValueType::BOOL:
                    ok = body.number(number, 1);
                    value = number != 0;
                    break;
                case KeyValueType::INTEGER:
                    ok = body.number(number, 4);
                    value = static_cast<int32_t>(static_cast<uint32_t>(number));
                    break;
                case KeyValueType::LONG:
                    ok = body.number(number, 8);
                    value = static_cast<int64_t>(number);
                    break;
                case KeyValueType::FLOAT: {
                    ok = body.number(number, 4);
                    const uint32_t bits = static_cast<uint32_t>(number);
                    float f;
                    std::memcpy(&f, &bits, sizeof f);
                    value = f;
                    break;
                }
                case KeyValueType::DOUBLE: {
                    ok = body.number(number, 8);
                    double d;
                    std::memcpy(&d, &number, sizeof d);
                    value = d;
                    break;
                }
                case KeyValueType::STRING: {
                    std::string text;
                    ok = body.bytes(text);
                    value = std::move(text);
                    break;
                }
                default:
                    ok = false;
                    break;
            }
            if (!ok) break;
            ++changes;
            // Newer than any copy of the file: a rebuild takes nothing of this key from one.
            _newerThanCopies.insert(key);
            const bool removed = type == 0;
            if (removed) {
                _values.erase(key);
            } else {
                _values[key] = value;
            }
            if (_ownsLogs) _pending[key] = Pending{removed, removed ? Value(false) : std::move(value)};
        }
        _seq = std::max(_seq, seq);
    }
    if (!records.empty()) {
        log("KeyValueStore::open - %zu changes of %zu flushes replayed from the redo logs of %s", changes,
            records.size(), _filePath.c_str());
    }
    std::lock_guard<std::mutex> logs(_logMutex);
    for (int which = 0; which < 2; ++which) {
        _logs[which].size = sizes[which];
        _logs[which].lastSeq = 0;
    }
    for (const Record& record : records) _logs[record.log].lastSeq = std::max(_logs[record.log].lastSeq, record.seq);
    // Flushes go on in the log that holds the newest one.
    _currentLog = _logs[1].lastSeq > _logs[0].lastSeq ? 1 : 0;
}

bool KeyValueStore::appendRedoLocked(uint64_t seq) {
    _record.assign(kMagic, sizeof kMagic);
    putNumber(_record, 0, 8);  // size and CRC, set below
    putNumber(_record, seq, 8);
    putNumber(_record, _pending.size(), 4);
    for (const auto& entry : _pending) {
        const Pending& change = entry.second;
        _record.push_back(static_cast<char>(change.remove ? 0 : change.value.index() + 1));
        putBytes(_record, entry.first);
        if (change.remove) continue;
        const Value& value = change.value;
        if (const bool* b = std::get_if<bool>(&value)) {
            putNumber(_record, *b ? 1 : 0, 1);
        } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
            putNumber(_record, static_cast<uint32_t>(*i), 4);
        } else if (const int64_t* l = std::get_if<int64_t>(&value)) {
            putNumber(_record, static_cast<uint64_t>(*l), 8);
        } else if (const float* f = std::get_if<float>(&value)) {
            uint32_t bits;
            std::memcpy(&bits, f, sizeof bits);
            putNumber(_record, bits, 4);
        } else if (const double* d = std::get_if<double>(&value)) {
            uint64_t bits;
            std::memcpy(&bits, d, sizeof bits);
            putNumber(_record, bits, 8);
        } else {
            putBytes(_record, std::get<std::string>(value));
        }
    }
    const size_t bodySize = _record.size() - kHeaderSize;
    if (bodySize > kMaxBody) {
        errno = EFBIG;
        return false;
    }
    std::string sizeAndCrc;
    putNumber(sizeAndCrc, bodySize, 4);
    putNumber(sizeAndCrc, crcOf(_record.data() + kHeaderSize, bodySize), 4);
    _record.replace(4, 8, sizeAndCrc);

    std::lock_guard<std::mutex> logs(_logMutex);
    RedoLog* redo = &_logs[_currentLog];
    RedoLog& other = _logs[1 - _currentLog];
    if (redo->size >= REDO_LOG_SWITCH_BYTES && other.size == 0) {
        _currentLog = 1 - _currentLog;
        redo = &other;
    }
    if (!writeAll(redo->fd, _record)) {
        const int error = errno;
        // A part of a record would end the log for the replay: every later record would be lost.
        if (::ftruncate(redo->fd, static_cast<off_t>(redo->size)) != 0) {
            log("KeyValueStore::flush - cannot cut a partial record off %s: %s",
                redoLogPath(_filePath, _currentLog).c_str(), std::strerror(errno));
        }
        errno = error;
        return false;
    }
    redo->size += _record.size();
    redo->lastSeq = seq;
    return true;
}

void KeyValueStore::trimRedoLogs(uint64_t checkpointedSeq, bool all) {
    // current: the log flushes go to (emptied only at the close, when no flush runs).
    auto emptyIfCheckpointed = [&](bool current) {
        int fd = -1;
        int which = 0;
        {
            std::lock_guard<std::mutex> logs(_logMutex);
            which = current ? _currentLog : 1 - _currentLog;
            const RedoLog& redo = _logs[which];
            if (redo.fd < 0 || redo.size == 0 || redo.lastSeq > checkpointedSeq) return;
            fd = redo.fd;
        }
        // Flushes never go to a log that is not empty and not the current one, so this one is the writer's
        // until it is marked empty.
        if (::ftruncate(fd, 0) != 0) {
            log("KeyValueStore: cannot empty %s: %s", redoLogPath(_filePath, which).c_str(), std::strerror(errno));
            return;
        }
        std::lock_guard<std::mutex> logs(_logMutex);
        _logs[which].size = 0;
        _logs[which].lastSeq = 0;
    };
    emptyIfCheckpointed(false);
    if (!all) {
        // A current log that holds only what the main file has gives the flushes to the other, empty one and
        // is emptied in its turn: a log that passed the switch size while the other waited for its checkpoint
        // would otherwise keep its size until a flush came to switch, however many checkpoints ran. The test
        // and the switch are under the lock every append holds, so no flush lands in the old one after it.
        std::lock_guard<std::mutex> logs(_logMutex);
        const RedoLog& current = _logs[_currentLog];
        const RedoLog& other = _logs[1 - _currentLog];
        if (current.size > 0 && current.lastSeq <= checkpointedSeq && other.fd >= 0 && other.size == 0) {
            _currentLog = 1 - _currentLog;
        }
    }
    emptyIfCheckpointed(false);
    if (all) {
        emptyIfCheckpointed(true);
        std::lock_guard<std::mutex> logs(_logMutex);
        if (_logs[0].size == 0 && _logs[1].size == 0) {
            for (int which = 0; which < 2; ++which) ::unlink(redoLogPath(_filePath, which).c_str());
        }
    }
}

}  // namespace qx
