#include "plotengine/device/plotter_device.h"

#include "platform/error.h"

#include <atomic>

namespace plotengine {

PlotterStatusWord::PlotterStatusWord(platform::SharedMemory memory) : memory_(std::move(memory))
{
    records::detail::RequireSize(memory_.Data().size(), MemorySize);
}

std::uint32_t PlotterStatusWord::Read() const
{
    return std::atomic_ref(Word()).load();
}

void PlotterStatusWord::Set(std::uint32_t bits) const
{
    std::atomic_ref(Word()) |= bits;
}

void PlotterStatusWord::Clear(std::uint32_t bits) const
{
    std::atomic_ref(Word()) &= ~bits;
}

std::uint32_t& PlotterStatusWord::Word() const
{
    constexpr std::size_t Offset = 12;
    return *static_cast<std::uint32_t*>(static_cast<void*>(&memory_.Data()[Offset]));
}

std::shared_ptr<PlotterDevice> PlotterDevice::Open()
{
    std::unique_ptr<platform::Device> device = platform::Device::Open(PlotterDeviceName);
    return device ? std::make_shared<PlotterDevice>(std::move(device)) : nullptr;
}

PlotterDevice::PlotterDevice(std::unique_ptr<platform::Device> device) : device_(std::move(device))
{
    const auto returned = [&](std::uint32_t code, std::size_t size) {
        platform::Bytes buffer(size);
        return device_->Control(code, buffer).value_or(0);
    };
    if (returned(DeviceCall::ProbeInterface, InterfaceProbeSize) == InterfaceProbeSize)
        level_ = records::Destination::Marjel;
    else if (returned(DeviceCall::ReadScanStatus, ScannerProbeSize) > InterfaceProbeSize)
        level_ = records::Destination::Qyv;
}

bool PlotterDevice::Control(std::uint32_t code, platform::ByteSpan buffer)
{
    return device_->Control(code, buffer).has_value();
}

platform::SharedMemory PlotterDevice::Buffer(std::uint32_t handle, std::size_t size) const
{
    std::optional<platform::SharedMemory> memory = device_->Memory(handle);
    if (!memory || memory->Data().size() < size)
        throw platform::Error("The device did not give the memory that it promised.");
    return std::move(*memory);
}

std::optional<PlotterStatusWord> PlotterDevice::GetGlobalPlotterMemory()
{
    platform::Bytes request(PlotterMemoryRequestSize);
    if (!Control(DeviceCall::GetPlotterMemory, request))
        return std::nullopt;
    std::optional<platform::SharedMemory> memory =
        device_->Memory(platform::ByteReader(request).U32());
    return memory ? std::optional(PlotterStatusWord(std::move(*memory))) : std::nullopt;
}

bool PlotterDevice::ReleaseGlobalPlotterMemory()
{
    platform::Bytes request(PlotterMemoryRequestSize);
    return Control(DeviceCall::ReleasePlotterMemory, request);
}

std::optional<FinishedJobs> PlotterDevice::GetJobIDs()
{
    platform::Bytes answer(sizeof(FinishedJobs));
    if (!Control(DeviceCall::GetJobIds, answer))
        return std::nullopt;
    platform::ByteReader reader(answer);
    FinishedJobs jobs;
    std::ranges::generate(jobs, [&] { return reader.U16(); });
    return jobs;
}

} // namespace plotengine
