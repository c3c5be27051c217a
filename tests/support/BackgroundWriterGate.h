#pragma once
// Keeps the background file writer busy until opened, so what a test queues from the game thread stays
// queued (and only readable through the writer's pending content) until the test says: no sleep, no race
// with the writer's thread. Opened at the latest when it goes out of scope.

#include <future>
#include <memory>

#include "platform/BackgroundFileWriter.h"

namespace qxtest {

class BackgroundWriterGate {
public:
    // Call on the game thread (qx::SyncCounters::setGameThread), where the writer queues.
    BackgroundWriterGate() {
        std::shared_future<void> wait = _gate.get_future().share();
        auto started = std::make_shared<std::promise<void>>();
        std::future<void> running = started->get_future();
        qx::BackgroundFileWriter::getInstance()->write("background-writer-gate", [wait, started] {
            started->set_value();
            wait.wait();
        });
        running.wait();
    }
    ~BackgroundWriterGate() { open(); }
    BackgroundWriterGate(const BackgroundWriterGate&) = delete;
    BackgroundWriterGate& operator=(const BackgroundWriterGate&) = delete;

    void open() {
        if (_open) return;
        _open = true;
        _gate.set_value();
    }

private:
    std::promise<void> _gate;
    bool _open = false;
};

}  // namespace qxtest
