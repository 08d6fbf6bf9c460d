#pragma once
// A bound on how long a batch run may take on its database. A server that
// stops answering in the middle of a run (its process stopped, the network
// gone) leaves a statement waiting for an answer that never comes; past the
// bound a watcher thread interrupts the connection, so that the statement
// ends with an error and the run fails the usual way: its staged outputs
// removed, one line on stderr, a non-zero exit.
//
//   RunBound bound(600);
//   auto database = openErpDatabase(...);
//   bound.setInterrupt(database->handle()->interrupter());
//   ...                                   // a statement that hangs fails here
//   catch (...) { if (bound.expired()) ... }
//
// When the run does not come back within a few seconds of the interrupt
// (it waits somewhere the interrupt does not reach, such as a connection
// being made), the watcher prints `lastWords` and ends the process with
// SIGTERM, whose handler removes the staged outputs
// (interceptTerminationSignals()).
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace veska::host {

class RunBound {
public:
    // `lastWords`: the line printed when the run must be ended from outside.
    // 0 seconds: no bound.
    RunBound(int seconds, QString lastWords);
    ~RunBound(); // the run is over: the watcher stops
    RunBound(const RunBound&) = delete;
    RunBound& operator=(const RunBound&) = delete;

    // What interrupts the run's connection; empty: nothing to interrupt
    // (the connection is gone). The call is made with the bound's lock held,
    // so clearing it here waits for an interrupt under way.
    void setInterrupt(std::function<void()> interrupt);
    bool expired() const { return expired_; }
    int seconds() const { return seconds_; }

private:
    void watch();
    const int seconds_;
    const QString lastWords_;
    std::mutex mutex_;
    std::condition_variable over_;
    bool done_ = false;
    std::atomic<bool> expired_{false};
    std::function<void()> interrupt_;
    std::thread watcher_;
};

} // namespace veska::host
