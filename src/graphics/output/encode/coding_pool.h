// A few threads that code pieces of images beside the thread that hands them out.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace graphics {

class CodingPool {
public:
    /// The pool of the process, made when first asked for, with a thread for each core up to a
    /// few: beyond them the one thread that joins the pieces is the limit.
    static CodingPool& Shared();

    explicit CodingPool(int threads);
    CodingPool(const CodingPool&) = delete;
    CodingPool& operator=(const CodingPool&) = delete;
    /// Runs what was handed out, then stops the threads.
    ~CodingPool();

    [[nodiscard]] int Threads() const { return static_cast<int>(threads_.size()); }
    /// `task` runs on one of the threads, in the order handed out; it must not throw.
    void Run(std::function<void()> task);

private:
    void Work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<std::function<void()>> tasks_;
    /// Last, so that they are stopped and joined before the queue goes.
    std::vector<std::jthread> threads_;
};

} // namespace graphics
