#pragma once
// Keeps the background file writer busy until opened, so what a test queues from the game thread stays
// queued (and only readable through the writer's pending content) until the test says: no sleep, no race
// with the writer's thread. Opened at the latest when it goes out of scope. Or the app stops while it holds:
// dropHeld() loses what it held, as a stop loses the files the writer had not written yet.
//
//   qx::SyncCounters::setGameThread();
//   qxtest::BackgroundWriterGate gate;
//   ...                                  // a store commit, then a file queued for the writer
//   gate.dropHeld();                     // the stop: the commit is on the disk, the file is not
//   qxtest::relaunchAfterAStop();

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

    // What was queued while the gate held is dropped, never written, and the gate opens.
    void dropHeld() {
        if (!_open) qx::BackgroundFileWriter::getInstance()->dropQueued();
        open();
    }

private:
    std::promise<void> _gate;
    bool _open = false;
};

}  // namespace qxtest
