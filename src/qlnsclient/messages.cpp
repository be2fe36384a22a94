#include "qlnsclient/messages.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace qlnsclient {

namespace {

struct Entry {
    std::uint32_t id;
    const char* text;
};

constexpr std::array Messages{
    Entry{msg::Success, "Success."},
    Entry{msg::CannotCommunicate, "Unable to or error communicating with ISAPI extension."},
    Entry{msg::ReadFailed, "Error reading data from the ISAPI extension."},
    Entry{msg::WriteFailed, "Error writing data to the ISAPI extension."},
    Entry{msg::InvalidData, "Invalid data was received from the ISAPI extension."},
    Entry{msg::OperationAborted, "Operation aborted."},
    Entry{msg::UnrecognizedCommand, "Unrecognized command received from the server."},
    Entry{msg::CannotOpenFile, "Can not open file.  System error code %1!d!: %2!s!"},
    Entry{msg::CannotCreateFile, "Can not create file.  System error code %1!d!: %2!s!"},
    Entry{msg::FileReadError, "Error reading file.  System error code %1!d!: %2!s!"},
    Entry{msg::FileWriteError, "Error writing file.  System error code %1!d!: %2!s!"},
    Entry{msg::FileSeekError, "Error seeking file.  System error code %1!d!: %2!s!"},
    Entry{msg::FileCopyError, "Error copying file.  System error code %1!d!: %2!s!"},
    Entry{msg::FileMoveError, "Error moving file.  System error code %1!d!: %2!s!"},
    Entry{msg::CrcFailed, "CRC check failed."},
    Entry{msg::XmlParseError, "Error 0x%1!08x! Parsing XML file %2!s!: %3!s!."},
    Entry{msg::ReportingFailed, "Error while trying to report an error."},
    Entry{msg::Unimplemented, "Unimplemented operation."},
};

constexpr std::array<std::pair<int, const char*>, 39> StatusTexts{{
    {100, "100 The request can be continued."},
    {101, "101 The server has switched protocols in an upgrade header."},
    {200, "200 The request completed successfully."},
    {201, "201 The request has been fulfilled and resulted in the creation of a new resource."},
    {202, "202 The request has been accepted for processing, but the processing has not been "
          "completed."},
    {203, "203 The returned meta information in the entity-header is not the definitive set "
          "available from the origin server."},
    {204, "204 The server has fulfilled the request, but there is no new information to send "
          "back."},
    {205, "205 The request has been completed, and the client program should reset the document "
          "view that caused the request to be sent to allow the user to easily initiate another "
          "input action."},
    {206, "206 The server has fulfilled the partial GET request for the resource."},
    {300, "300 The server couldn't decide what to return."},
    {301, "301 The requested resource has been assigned to a new permanent URI (Uniform Resource "
          "Identifier), and any future references to this resource should be done using one of "
          "the returned URIs."},
    {302, "302 The requested resource resides temporarily under a different URI (Uniform "
          "Resource Identifier)."},
    {303, "303 The response to the request can be found under a different URI (Uniform Resource "
          "Identifier) and should be retrieved using a GET method on that resource."},
    {304, "304 The requested resource has not been modified."},
    {305, "305 The requested resource must be accessed through the proxy given by the location "
          "field."},
    {307, "307 The redirected request keeps the same verb. HTTP/1.1 behavior."},
    {400, "400 The request could not be processed by the server due to invalid syntax."},
    {401, "401 The requested resource requires user authentication."},
    {402, "402 Not currently implemented in the HTTP protocol."},
    {403, "403 The server understood the request, but is refusing to fulfill it."},
    {404, "404 The server has not found anything matching the requested URI (Uniform Resource "
          "Identifier)."},
    {405, "405 The method used is not allowed."},
    {406, "406 No responses acceptable to the client were found."},
    {407, "407 Proxy authentication required."},
    {408, "408 The server timed out waiting for the request."},
    {409, "409 The request could not be completed due to a conflict with the current state of "
          "the resource. The user should resubmit with more information."},
    {410, "410 The requested resource is no longer available at the server, and no forwarding "
          "address is known."},
    {411, "411 The server refuses to accept the request without a defined content length."},
    {412, "412 The precondition given in one or more of the request header fields evaluated to "
          "false when it was tested on the server."},
    {413, "413 The server is refusing to process a request because the request entity is larger "
          "than the server is willing or able to process."},
    {414, "414 The server is refusing to service the request because the request URI (Uniform "
          "Resource Identifier) is longer than the server is willing to interpret."},
    {415, "415 The server is refusing to service the request because the entity of the request "
          "is in a format not supported by the requested resource for the requested method."},
    {449, "449 The request should be retried after doing the appropriate action."},
    {500, "500 The server encountered an unexpected condition that prevented it from fulfilling "
          "the request."},
    {501, "501 The server does not support the functionality required to fulfill the request."},
    {502, "502 The server, while acting as a gateway or proxy, received an invalid response from "
          "the upstream server it accessed in attempting to fulfill the request."},
    {503, "503 The service is temporarily overloaded."},
    {504, "504 The request was timed out waiting for a gateway."},
    {505, "505 The server does not support, or refuses to support, the HTTP protocol version "
          "that was used in the request message."},
}};

constexpr std::array<std::pair<int, const char*>, 12> NetworkTexts{{
    {net::TimedOut, "The operation timed out."},
    {net::InternalError, "An internal error occurred in the network transport."},
    {net::InvalidUrl, "The address of the document service is not valid."},
    {net::NameNotResolved, "The server name or address could not be resolved."},
    {net::CannotConnect, "A connection with the server could not be established."},
    {net::ConnectionAborted, "The connection with the server was terminated abnormally."},
    {net::ConnectionReset, "The connection with the server has been reset."},
    {net::ForceRetry, "The request needs to be sent again."},
    {net::InvalidCertificateAuthority,
     "The server's certificate was not issued by a trusted certificate authority."},
    {net::HeaderNotFound, "The request has no header of that name to replace."},
    {net::HeaderAlreadyExists, "The request has a header of that name already."},
    {net::SecurityChannelError, "A secure connection with the server could not be made."},
}};

// Fills "%N!f!" inserts, where f is a printf conversion of one argument (d, s or 08x).
std::string FillInserts(std::string_view text, std::span<const std::string> inserts)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size() || text[i + 1] < '1' || text[i + 1] > '9') {
            out += text[i];
            continue;
        }
        const std::size_t number = static_cast<std::size_t>(text[i + 1] - '1');
        std::size_t end = i + 2;
        std::string_view format = "s";
        if (end < text.size() && text[end] == '!') {
            const std::size_t close = text.find('!', end + 1);
            if (close != std::string_view::npos) {
                format = text.substr(end + 1, close - end - 1);
                end = close + 1;
            }
        }
        const std::string value = number < inserts.size() ? inserts[number] : std::string();
        if (format == "08x") {
            long long parsed = 0;
            std::from_chars(value.data(), value.data() + value.size(), parsed);
            out += fmt::format("{:08x}", static_cast<std::uint32_t>(parsed));
        } else {
            out += value;
        }
        i = end - 1;
    }
    return out;
}

} // namespace

std::string MessageText(std::uint32_t id, std::span<const std::string> inserts)
{
    const auto found = std::ranges::find(Messages, id, &Entry::id);
    return found == Messages.end() ? "Message not available" : FillInserts(found->text, inserts);
}

std::string HttpStatusText(int status)
{
    const auto found = std::ranges::find(StatusTexts, status, &std::pair<int, const char*>::first);
    return found == StatusTexts.end() ? "Unknown" : found->second;
}

std::string NetworkFailureText(int code)
{
    const auto found = std::ranges::find(NetworkTexts, code, &std::pair<int, const char*>::first);
    return found == NetworkTexts.end() ? fmt::format("Network failure {}.", code) : found->second;
}

} // namespace qlnsclient
