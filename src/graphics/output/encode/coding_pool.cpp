#include "graphics/output/encode/coding_pool.h"

#include <algorithm>

namespace graphics {
namespace {

constexpr int MostThreads = 8;

} // namespace

// Never destroyed: a print on another thread may still hand out bands while the process ends.
CodingPool& CodingPool::Shared()
{
    static CodingPool* const pool = new CodingPool(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostThreads));
    return *pool;
}

CodingPool::CodingPool(int threads)
{
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

CodingPool::~CodingPool()
{
    for (std::jthread& thread : threads_)
        thread.request_stop();
    threads_.clear();
}

void CodingPool::Run(std::function<void()> task)
{
    {
        const std::scoped_lock lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void CodingPool::Work(const std::stop_token& stop)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, stop, [&] { return !tasks_.empty(); });
        if (tasks_.empty())
            return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace graphics
