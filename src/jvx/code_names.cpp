#include "jvx/code_names.h"

#include "jvx/codes.h"
#include "jvx/rpc/channel.h"
#include "platform/win32_codes.h"

namespace jvx {
namespace {

struct Name {
    template <class Code>
    constexpr Name(Code number, const char* symbol) : code(static_cast<int>(number)), text(symbol)
    {}

    int code;
    const char* text;
};

#define JVX_NAME(name, number) {number, #name},
constexpr Name ControllerNames[] = {JVX_RESULT_CODES(JVX_NAME) JVX_NAMED_VALUES(JVX_NAME)};
#undef JVX_NAME

using namespace platform::win32;
using rpc::Status;

/// The codes that the platform layer and the RPC client produce.
constexpr Name SystemNames[] = {
    {Success, "ERROR_SUCCESS"},
    {FileNotFound, "ERROR_FILE_NOT_FOUND"},
    {PathNotFound, "ERROR_PATH_NOT_FOUND"},
    {TooManyOpenFiles, "ERROR_TOO_MANY_OPEN_FILES"},
    {AccessDenied, "ERROR_ACCESS_DENIED"},
    {InvalidHandle, "ERROR_INVALID_HANDLE"},
    {NotEnoughMemory, "ERROR_NOT_ENOUGH_MEMORY"},
    {InvalidData, "ERROR_INVALID_DATA"},
    {OutOfMemory, "ERROR_OUTOFMEMORY"},
    {NotSameDevice, "ERROR_NOT_SAME_DEVICE"},
    {WriteProtect, "ERROR_WRITE_PROTECT"},
    {NotReady, "ERROR_NOT_READY"},
    {Crc, "ERROR_CRC"},
    {WriteFault, "ERROR_WRITE_FAULT"},
    {ReadFault, "ERROR_READ_FAULT"},
    {GeneralFailure, "ERROR_GEN_FAILURE"},
    {SharingViolation, "ERROR_SHARING_VIOLATION"},
    {LockViolation, "ERROR_LOCK_VIOLATION"},
    {EndOfFile, "ERROR_HANDLE_EOF"},
    {NotSupported, "ERROR_NOT_SUPPORTED"},
    {FileExists, "ERROR_FILE_EXISTS"},
    {InvalidParameter, "ERROR_INVALID_PARAMETER"},
    {BrokenPipe, "ERROR_BROKEN_PIPE"},
    {DiskFull, "ERROR_DISK_FULL"},
    {InsufficientBuffer, "ERROR_INSUFFICIENT_BUFFER"},
    {InvalidName, "ERROR_INVALID_NAME"},
    {ModuleNotFound, "ERROR_MOD_NOT_FOUND"},
    {FunctionNotFound, "ERROR_PROC_NOT_FOUND"},
    {FolderNotEmpty, "ERROR_DIR_NOT_EMPTY"},
    {AlreadyExists, "ERROR_ALREADY_EXISTS"},
    {BadProgramFormat, "ERROR_BAD_EXE_FORMAT"},
    {NameTooLong, "ERROR_FILENAME_EXCED_RANGE"},
    {FileTooLarge, "ERROR_FILE_TOO_LARGE"},
    {MoreData, "ERROR_MORE_DATA"},
    {IoDevice, "ERROR_IO_DEVICE"},
    {Cancelled, "ERROR_CANCELLED"},
    {Timeout, "ERROR_TIMEOUT"},
    {AddressInUse, "WSAEADDRINUSE"},
    {NetworkUnreachable, "WSAENETUNREACH"},
    {ConnectionReset, "WSAECONNRESET"},
    {ConnectionTimedOut, "WSAETIMEDOUT"},
    {ConnectionRefused, "WSAECONNREFUSED"},
    {HostUnreachable, "WSAEHOSTUNREACH"},
    {HostNotFound, "WSAHOST_NOT_FOUND"},
    {Status::ProtocolNotSupported, "RPC_S_PROTSEQ_NOT_SUPPORTED"},
    {Status::InvalidEndpoint, "RPC_S_INVALID_ENDPOINT_FORMAT"},
    {Status::InvalidNetworkAddress, "RPC_S_INVALID_NET_ADDR"},
    {Status::NotListening, "RPC_S_NOT_LISTENING"},
    {Status::UnknownInterface, "RPC_S_UNKNOWN_IF"},
    {Status::ServerUnavailable, "RPC_S_SERVER_UNAVAILABLE"},
    {Status::ServerTooBusy, "RPC_S_SERVER_TOO_BUSY"},
    {Status::CallFailed, "RPC_S_CALL_FAILED"},
    {Status::CallNotExecuted, "RPC_S_CALL_FAILED_DNE"},
    {Status::ProtocolError, "RPC_S_PROTOCOL_ERROR"},
    {Status::NoSuchProcedure, "RPC_S_PROCNUM_OUT_OF_RANGE"},
    {Status::BadStubData, "RPC_X_BAD_STUB_DATA"},
};

const char* Find(std::span<const Name> names, int code)
{
    const auto found = std::ranges::find(names, code, &Name::code);
    return found != names.end() ? found->text : nullptr;
}

} // namespace

const char* NameOfControllerCode(int code)
{
    return Find(ControllerNames, code);
}

const char* NameOfSystemCode(int code)
{
    return Find(SystemNames, code);
}

} // namespace jvx
