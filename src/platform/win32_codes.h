// Failures of the operating system, as the Win32 codes that result codes and error records carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

namespace win32 {
inline constexpr int Success = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int InvalidData = 13;
inline constexpr int OutOfMemory = 14;
inline constexpr int NotSameDevice = 17;
inline constexpr int WriteProtect = 19;
inline constexpr int NotReady = 21;
inline constexpr int Crc = 23;
inline constexpr int WriteFault = 29;
inline constexpr int ReadFault = 30;
inline constexpr int GeneralFailure = 31;
inline constexpr int SharingViolation = 32;
inline constexpr int LockViolation = 33;
inline constexpr int EndOfFile = 38;
inline constexpr int NotSupported = 50;
inline constexpr int FileExists = 80;
inline constexpr int InvalidParameter = 87;
inline constexpr int BrokenPipe = 109;
inline constexpr int DiskFull = 112;
inline constexpr int InsufficientBuffer = 122;
inline constexpr int InvalidName = 123;
inline constexpr int ModuleNotFound = 126;
inline constexpr int FunctionNotFound = 127;
inline constexpr int FolderNotEmpty = 145;
inline constexpr int AlreadyExists = 183;
inline constexpr int BadProgramFormat = 193;
inline constexpr int NameTooLong = 206;
inline constexpr int FileTooLarge = 223;
inline constexpr int MoreData = 234;
inline constexpr int IoDevice = 1117;
inline constexpr int Cancelled = 1223;
inline constexpr int Timeout = 1460;
inline constexpr int AddressInUse = 10048;
inline constexpr int NetworkUnreachable = 10051;
inline constexpr int ConnectionReset = 10054;
inline constexpr int ConnectionTimedOut = 10060;
inline constexpr int ConnectionRefused = 10061;
inline constexpr int HostUnreachable = 10065;
inline constexpr int HostNotFound = 11001;
} // namespace win32

/// For the code of a SystemError. Never Success: a SystemError without an error number, such as a
/// short write, is still a failure.
int Win32CodeFromErrno(int errorNumber);

/// The text, without a line end, for a Win32 code or a standard HRESULT.
std::optional<std::string> SystemText(std::uint32_t code);

} // namespace platform
