/*
 * Runs a watcher thread that sleeps on a condition variable until the run ends or its time is up,
 * then interrupts, waits kGrace and at last ends the process; mutex_ guards done_ and interrupt_
 * between the threads.
 */
#include "runbound.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace veska::host {

namespace {

// How long the run has to come back with its error once interrupted.
constexpr std::chrono::seconds kGrace{5};

} // namespace

RunBound::RunBound(int seconds, QString lastWords)
    : seconds_(seconds), lastWords_(std::move(lastWords)) {
    if (seconds_ > 0)
        watcher_ = std::thread([this] { watch(); });
}

RunBound::~RunBound() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    over_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

void RunBound::setInterrupt(std::function<void()> interrupt) {
    const std::lock_guard lock(mutex_);
    interrupt_ = std::move(interrupt);
}

void RunBound::watch() {
    std::unique_lock lock(mutex_);
    // True means done_ was set in time; a spurious wake-up only tests it again. Waiting releases
    // the lock, which lets setInterrupt() and the destructor in.
    if (over_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return done_; }))
        return;
    expired_ = true;
    if (interrupt_)
        interrupt_();
    if (over_.wait_for(lock, kGrace, [this] { return done_; }))
        return;
    const QByteArray line = "veska-host: " + lastWords_.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    ::kill(::getpid(), SIGTERM);
}

} // namespace veska::host
