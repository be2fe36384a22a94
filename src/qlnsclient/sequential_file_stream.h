// A file for scripts and for code that reads or writes streams: opened with the numbers of the
// platform's file API, waiting a while for another holder to let go of it.
#pragma once

#include "platform/error_info.h"
#include "platform/file.h"
#include "qlnsclient/interfaces.h"

namespace qlnsclient {

/// The numbers that Create takes.
namespace file_api {
inline constexpr std::uint32_t GenericRead = 0x80000000;
inline constexpr std::uint32_t GenericWrite = 0x40000000;
inline constexpr std::int32_t ShareRead = 1;
inline constexpr std::int32_t ShareWrite = 2;
inline constexpr std::int32_t CreateNew = 1;
inline constexpr std::int32_t CreateAlways = 2;
inline constexpr std::int32_t OpenExisting = 3;
inline constexpr std::int32_t OpenAlways = 4;
inline constexpr std::int32_t TruncateExisting = 5;
} // namespace file_api

class SequentialFileStream : public platform::Object<IQLNSSequentialFileStream, ISequentialStream,
                                                     platform::ISupportErrorInfo> {
public:
    /// While another holder keeps the file locked, Create tries again every 500 ms for 10 s.
    HRESULT Create(const std::string& fileName, std::int32_t desiredAccess, std::int32_t shareMode,
                   std::int32_t createDisposition, std::int32_t flagsAndAttributes) override;
    HRESULT Close() override;
    HRESULT ReadBinary(std::int32_t count, Variant* bytes) override;
    HRESULT WriteBinary(const Variant& buffer) override;
    /// Takes a copy of the descriptor, so that the caller keeps its own.
    HRESULT SetHandle(std::uint32_t descriptor) override;

    HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* read) override;
    HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* written) override;

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    platform::File file_;
};

} // namespace qlnsclient
