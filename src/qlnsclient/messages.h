// The texts of the library's own messages, of HTTP statuses and of network failures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qlnsclient {

/// Identifiers of the library's message table; the record of such a failure carries the number.
namespace msg {
inline constexpr std::uint32_t Success = 0x00020000;
inline constexpr std::uint32_t CannotCommunicate = 0x00020001;
inline constexpr std::uint32_t ReadFailed = 0x00020002;
inline constexpr std::uint32_t WriteFailed = 0x00020003;
inline constexpr std::uint32_t InvalidData = 0x00020004;
inline constexpr std::uint32_t OperationAborted = 0x80021008;
inline constexpr std::uint32_t UnrecognizedCommand = 0xC0020008;
inline constexpr std::uint32_t CannotOpenFile = 0xC0021000;
inline constexpr std::uint32_t CannotCreateFile = 0xC0021001;
inline constexpr std::uint32_t FileReadError = 0xC0021002;
inline constexpr std::uint32_t FileWriteError = 0xC0021003;
inline constexpr std::uint32_t FileSeekError = 0xC0021004;
inline constexpr std::uint32_t FileCopyError = 0xC0021005;
inline constexpr std::uint32_t FileMoveError = 0xC0021006;
inline constexpr std::uint32_t CrcFailed = 0xC0021007;
inline constexpr std::uint32_t XmlParseError = 0xC0021009;
inline constexpr std::uint32_t ReportingFailed = 0xC002FFFD;
inline constexpr std::uint32_t Unimplemented = 0xC002FFFE;
} // namespace msg

/// The network failure numbers that records carry, as the service's other clients know them.
namespace net {
inline constexpr int TimedOut = 12002;
inline constexpr int InternalError = 12004;
inline constexpr int InvalidUrl = 12005;
inline constexpr int NameNotResolved = 12007;
inline constexpr int CannotConnect = 12029;
inline constexpr int ConnectionAborted = 12030;
inline constexpr int ConnectionReset = 12031;
inline constexpr int ForceRetry = 12032;
inline constexpr int InvalidCertificateAuthority = 12045;
inline constexpr int HeaderNotFound = 12150;
inline constexpr int HeaderAlreadyExists = 12155;
inline constexpr int SecurityChannelError = 12157;
} // namespace net

/// The message's text with "%1!d!"-style inserts filled; "Message not available" for an unknown
/// identifier.
std::string MessageText(std::uint32_t id, std::span<const std::string> inserts = {});

/// "404 The server has not found ..." or "Unknown".
std::string HttpStatusText(int status);

/// The text for a network failure number.
std::string NetworkFailureText(int code);

/// The library's name, the first entry of its table.
inline constexpr const char* LibraryName = "QlnsClient";

} // namespace qlnsclient
