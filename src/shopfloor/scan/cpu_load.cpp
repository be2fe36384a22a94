#include "shopfloor/scan/cpu_load.h"

namespace shopfloor::scan {

CCPUTestThread::CCPUTestThread(std::chrono::milliseconds interval)
    : interval_(interval), thread_([this] { Run(); })
{}

CCPUTestThread::~CCPUTestThread()
{
    {
        const std::scoped_lock lock(mutex_);
        stop_ = true;
    }
    stopFlag_ = true;
    stopped_.notify_all();
    thread_.join();
}

void CCPUTestThread::Run()
{
    while (!stopFlag_) {
        if (interval_.count() > 0) {
            std::unique_lock lock(mutex_);
            stopped_.wait_for(lock, interval_, [this] { return stop_; });
        }
    }
}

} // namespace shopfloor::scan
