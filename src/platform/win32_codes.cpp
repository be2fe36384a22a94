#include "platform/win32_codes.h"

#include "platform/hresult.h"

#include <cerrno>
#include <string_view>

namespace platform {
namespace {

struct CodeText {
    std::int32_t code;
    std::string_view text;
};

constexpr CodeText Texts[] = {
    {win32::Success, "The operation succeeded."},
    {win32::FileNotFound, "The file was not found."},
    {win32::PathNotFound, "The folder was not found."},
    {win32::TooManyOpenFiles, "Too many files are open."},
    {win32::AccessDenied, "Access is denied."},
    {win32::InvalidHandle, "The file is not open."},
    {win32::NotEnoughMemory, "There is not enough memory."},
    {win32::InvalidData, "The data is not valid."},
    {win32::OutOfMemory, "There is not enough memory."},
    {win32::NotSameDevice, "The file cannot be moved to another disk."},
    {win32::WriteProtect, "The disk is write-protected."},
    {win32::NotReady, "The device is not ready."},
    {win32::Crc, "The data does not match its checksum."},
    {win32::WriteFault, "The device cannot be written to."},
    {win32::ReadFault, "The device cannot be read."},
    {win32::GeneralFailure, "The system reported a failure."},
    {win32::SharingViolation, "The file is in use by another program."},
    {win32::LockViolation, "The file is locked by another program."},
    {win32::EndOfFile, "The end of the file was reached."},
    {win32::NotSupported, "The request is not supported."},
    {win32::FileExists, "The file exists already."},
    {win32::InvalidParameter, "An argument is not valid."},
    {win32::BrokenPipe, "The other end has closed the connection."},
    {win32::DiskFull, "The disk is full."},
    {win32::InsufficientBuffer, "The buffer is too small."},
    {win32::InvalidName, "The name of the file or folder is not valid."},
    {win32::ModuleNotFound, "The library was not found."},
    {win32::FunctionNotFound, "The library lacks the function."},
    {win32::FolderNotEmpty, "The folder is not empty."},
    {win32::AlreadyExists, "A file or folder of that name exists already."},
    {win32::BadProgramFormat, "The file is not a program."},
    {win32::NameTooLong, "The name is too long."},
    {win32::FileTooLarge, "The file is too large."},
    {win32::MoreData, "There is more data than the buffer holds."},
    {win32::IoDevice, "The device reported an input or output error."},
    {win32::Cancelled, "The operation was cancelled."},
    {win32::Timeout, "The time limit has passed."},
    {win32::AddressInUse, "The network port is in use."},
    {win32::NetworkUnreachable, "The network cannot be reached."},
    {win32::ConnectionReset, "The other machine broke off the connection."},
    {win32::ConnectionTimedOut, "The other machine did not answer in time."},
    {win32::ConnectionRefused, "The other machine refused the connection."},
    {win32::HostUnreachable, "The other machine cannot be reached."},
    {win32::HostNotFound, "No machine of that name is known."},
    {E_PENDING, "The data is not available yet."},
    {E_NOTIMPL, "The object does not provide the called function."},
    {E_NOINTERFACE, "The object does not have that interface."},
    {E_POINTER, "A pointer is not valid."},
    {E_ABORT, "The operation was aborted."},
    {E_FAIL, "The operation failed."},
    {CO_E_NOT_SUPPORTED, "The operation is not supported."},
    {E_UNEXPECTED, "An unexpected failure occurred."},
    {DISP_E_MEMBERNOTFOUND, "The object does not have that member."},
    {DISP_E_PARAMNOTFOUND, "An argument is missing."},
    {DISP_E_TYPEMISMATCH, "A value has the wrong type."},
    {DISP_E_UNKNOWNNAME, "The name is not known."},
    {DISP_E_BADVARTYPE, "The type of a value is not valid."},
    {DISP_E_EXCEPTION, "The object reported a failure."},
    {DISP_E_OVERFLOW, "A value is out of range."},
    {DISP_E_BADINDEX, "The index is not valid."},
    {DISP_E_ARRAYISLOCKED, "The array is locked."},
    {DISP_E_BADPARAMCOUNT, "The number of arguments is wrong."},
    {CLASS_E_NOAGGREGATION, "The class cannot be aggregated."},
    {CLASS_E_CLASSNOTAVAILABLE, "The library does not serve that class."},
    {REGDB_E_CLASSNOTREG, "The class is not registered."},
    {CO_E_CLASSSTRING, "No class has that name."},
    {CO_E_DLLNOTFOUND, "The library of the class cannot be loaded."},
    {CO_E_ERRORINDLL, "The library of the class serves no classes."},
};

} // namespace

int Win32CodeFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT: return win32::FileNotFound;
    case ENOTDIR:
    case ELOOP: return win32::PathNotFound;
    case EMFILE:
    case ENFILE: return win32::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return win32::AccessDenied;
    case EBADF: return win32::InvalidHandle;
    case ENOMEM: return win32::NotEnoughMemory;
    case EXDEV: return win32::NotSameDevice;
    case EROFS: return win32::WriteProtect;
    case ENXIO:
    case ENODEV: return win32::NotReady;
    case EBUSY:
    case ETXTBSY: return win32::SharingViolation;
    case EWOULDBLOCK: return win32::LockViolation;
    case ENOTSUP:
    case ENOSYS: return win32::NotSupported;
    case EEXIST: return win32::FileExists;
    case EINVAL: return win32::InvalidParameter;
    case EPIPE: return win32::BrokenPipe;
    case ENOSPC:
    case EDQUOT: return win32::DiskFull;
    case ENOTEMPTY: return win32::FolderNotEmpty;
    case ENOEXEC: return win32::BadProgramFormat;
    case ENAMETOOLONG: return win32::NameTooLong;
    case EFBIG: return win32::FileTooLarge;
    case EIO: return win32::IoDevice;
    case ECANCELED: return win32::Cancelled;
    case EADDRINUSE: return win32::AddressInUse;
    case ENETUNREACH: return win32::NetworkUnreachable;
    case ECONNRESET: return win32::ConnectionReset;
    case ETIMEDOUT: return win32::ConnectionTimedOut;
    case ECONNREFUSED: return win32::ConnectionRefused;
    case EHOSTUNREACH: return win32::HostUnreachable;
    default: return win32::GeneralFailure;
    }
}

std::optional<std::string> SystemText(std::uint32_t code)
{
    const HRESULT wanted = MakeHResult(code);
    for (const CodeText& entry : Texts) {
        if (entry.code == wanted || HResultFromWin32(entry.code) == wanted)
            return std::string(entry.text);
    }
    return std::nullopt;
}

} // namespace platform
