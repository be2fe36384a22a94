#include "platform/mapkit/mapkit.h"

#include "platform/error.h"
#include "platform/mapped_file.h"
#include "platform/named_objects.h"
#include "platform/plot_header.h"
#include "platform/win32_codes.h"

namespace platform {
namespace {

struct OwnedView : MappedViewRecord {
    explicit OwnedView(const char* path) : file(path)
    {
        const ByteView drawing = file.Data().subspan(PlotControlHeaderLength(file.Data()));
        data = drawing.data();
        length = drawing.size();
        base = file.Data().data();
        fileSize = file.Size();
    }

    MappedFile file;
};

struct OwnedBlock : SharedMemoryRecord {
    explicit OwnedBlock(const SharedMemory& block)
        : SharedMemoryRecord{block.Data().data(), block.Data().size()}, memory(block)
    {}

    SharedMemory memory;
};

template <class Open>
void* HandOut(const char* name, SharedMemoryRecord** handle, Open open)
{
    if (!handle)
        return nullptr;
    *handle = nullptr;
    Guarded([&] {
        if (const std::optional<SharedMemory> block = name ? open() : std::nullopt)
            *handle = new OwnedBlock(*block);
    });
    return *handle ? (*handle)->address : nullptr;
}

} // namespace

int UtilMappedViewReadBegin(const char* path, MappedViewRecord** view)
{
    if (!view)
        return win32::InvalidParameter;
    *view = nullptr;
    return Guarded(win32::ReadFault, [&] {
        try {
            *view = new OwnedView(path ? path : "");
            return win32::Success;
        } catch (const SystemError& error) {
            return Win32CodeFromErrno(error.Code());
        }
    });
}

int UtilMappedViewReadEnd(MappedViewRecord* view)
{
    if (!view)
        return win32::InvalidHandle;
    delete static_cast<OwnedView*>(view);
    return win32::Success;
}

void* UtilSharedMemoryBegin(const char* name, std::uint32_t size, SharedMemoryRecord** handle)
{
    return HandOut(name, handle, [&] {
        const SharedMemory block(name, size);
        return block.Created() ? std::optional(block) : std::nullopt;
    });
}

void* UtilSharedMemoryCopy(const char* name, SharedMemoryRecord** handle)
{
    return HandOut(name, handle, [&] { return SharedMemory::OpenExisting(name); });
}

void UtilSharedMemoryEnd(SharedMemoryRecord* handle)
{
    delete static_cast<OwnedBlock*>(handle);
}

} // namespace platform
