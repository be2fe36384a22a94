#include "child_process.h"
#include "platform/error.h"
#include "platform/mapkit/mapkit.h"
#include "platform/named_objects.h"
#include "platform/win32_codes.h"
#include "support/folders.h"

#include <list>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

constexpr auto Patience = 60s;

TEST(NamedObjects, AMutexGuardsSharedMemoryBetweenProcesses)
{
    const SharedMemory counter("COUNTER", 1);
    std::list<ChildProcess> children;
    for (int i = 0; i < 4; ++i) {
        children.emplace_back([] {
            const SharedMemory memory("COUNTER", 1);
            EXPECT_FALSE(memory.Created());
            for (int round = 0; round < 50; ++round) {
                NamedMutex mutex("SEM32/../GUARD");
                const std::scoped_lock outer(mutex);
                const std::scoped_lock again(mutex);
                const std::uint8_t seen = memory.Data()[0];
                std::this_thread::sleep_for(50us);
                memory.Data()[0] = seen + 1;
            }
        });
    }
    for (ChildProcess& child : children)
        EXPECT_TRUE(child.Succeeds());
    EXPECT_EQ(counter.Data()[0], 200);
    EXPECT_THROW(SharedMemory("COUNTER", 2), Error);
}

TEST(NamedObjects, AKilledHolderLeavesNothingStuck)
{
    ChildProcess child([] {
        NamedMutex mutex("M");
        NamedSemaphore semaphore("S", 1, 1);
        mutex.lock();
        mutex.lock();
        semaphore.Acquire();
        ChildProcess::Freeze();
    });
    ASSERT_TRUE(child.WaitUntilFrozen());
    NamedMutex mutex("M");
    NamedSemaphore semaphore = NamedSemaphore::OpenExisting("S").value();
    EXPECT_FALSE(mutex.try_lock_for(10ms));
    EXPECT_FALSE(semaphore.Acquire(10ms));

    const std::jthread killer([&] { child.Kill(); });
    EXPECT_TRUE(semaphore.Acquire(Patience));
    EXPECT_FALSE(semaphore.Acquire(0ms));
    ASSERT_TRUE(mutex.try_lock_for(Patience));
    mutex.unlock();
    std::thread([&] { EXPECT_TRUE(std::unique_lock(mutex, std::try_to_lock)); }).join();
}

TEST(NamedObjects, StartFreshOnceNobodyHoldsThem)
{
    ChildProcess child([] {
        const SharedMemory memory("B", 4);
        memory.Data()[0] = 1;
        NamedEvent event("E");
        event.Set();
        ChildProcess::Freeze();
    });
    ASSERT_TRUE(child.WaitUntilFrozen());
    EXPECT_EQ(SharedMemory::OpenExisting("B").value().Data()[0], 1);
    child.Kill();

    EXPECT_FALSE(NamedEvent("E").Wait(0ms));
    const SharedMemory memory("B", 8);
    EXPECT_TRUE(memory.Created());
    EXPECT_EQ(memory.Data()[0], 0);

    setenv("SHOPFLOOR_HOME", test::Scratch("other").c_str(), 1);
    EXPECT_FALSE(SharedMemory::OpenExisting("B"));
}

TEST(NamedObjects, EventsAndSemaphoresCount)
{
    NamedEvent event("A");
    ChildProcess child([] { NamedEvent("A").Set(); });
    EXPECT_TRUE(event.Wait(Patience));
    EXPECT_FALSE(event.Wait(1ms));

    NamedSemaphore slots("S", 0, 2);
    EXPECT_TRUE(slots.Release(2));
    EXPECT_FALSE(slots.Release());
    EXPECT_TRUE(NamedSemaphore("S", 0, 2).Acquire(0ms));
    EXPECT_TRUE(slots.Acquire(0ms));
    EXPECT_FALSE(slots.Acquire(0ms));
}

TEST(MapKit, OnlyTheCreatorGetsAHandleFromBegin)
{
    SharedMemoryRecord* first = nullptr;
    SharedMemoryRecord* second = nullptr;
    EXPECT_FALSE(UtilSharedMemoryCopy("YZOSHARED", &second));
    ASSERT_TRUE(UtilSharedMemoryBegin("YZOSHARED", 932, &first));
    first->address[931] = 7;
    EXPECT_FALSE(UtilSharedMemoryBegin("YZOSHARED", 932, &second) || second);

    ASSERT_TRUE(UtilSharedMemoryCopy("YZOSHARED", &second));
    UtilSharedMemoryEnd(first);
    EXPECT_EQ(second->address[931], 7);
    UtilSharedMemoryEnd(second);
    EXPECT_FALSE(UtilSharedMemoryCopy("YZOSHARED", &second));
}

TEST(MapKit, AViewStartsBehindThePlotControlHeader)
{
    const std::string header = "BEGMF \"plan\";MFVERSION 1;ENDMF; \r\n\x05";
    const std::string drawing = "IN;PD9,9;P";
    const std::pair<std::string, bool> cases[] = {
        {header + drawing, true},
        {std::string(19, ' ') + header + drawing, true},
        {std::string(20, ' ') + header + drawing, false},
        {header + drawing.substr(1), false},
        {"BEGMF" + std::string(3994, ' ') + "ENDMF" + drawing, true},
        {"BEGMF" + std::string(3995, ' ') + "ENDMF" + drawing, false},
        {"BEGMF ENDMF" + drawing, false},
        {"", false}};
    MappedViewRecord* view = nullptr;
    for (const auto& [content, skipped] : cases) {
        ASSERT_EQ(UtilMappedViewReadBegin(test::WriteScratch("a.plt", content).c_str(), &view), 0);
        EXPECT_EQ(AsText({view->data, view->length}), skipped ? drawing : content);
        EXPECT_EQ(view->fileSize, content.size());
        EXPECT_EQ(UtilMappedViewReadEnd(view), 0);
    }
    EXPECT_EQ(UtilMappedViewReadBegin("C:\\missing", &view), win32::FileNotFound);
    EXPECT_EQ(view, nullptr);
}

} // namespace
} // namespace platform
