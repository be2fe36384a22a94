// A thread that loads the processor while a scan runs, for stations whose installation asks for it
// to show that the scan keeps up under load. It shares nothing with the scan but its stop signal.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace shopfloor::scan {

class CCPUTestThread {
public:
    /// Starts at once. With a positive `interval` the thread sleeps that long each round, else
    /// it spins.
    explicit CCPUTestThread(std::chrono::milliseconds interval);
    CCPUTestThread(const CCPUTestThread&) = delete;
    CCPUTestThread& operator=(const CCPUTestThread&) = delete;
    /// Tells the thread to stop and waits for it.
    ~CCPUTestThread();

private:
    void Run();

    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> stopFlag_ = false;
    std::thread thread_;
};

} // namespace shopfloor::scan
