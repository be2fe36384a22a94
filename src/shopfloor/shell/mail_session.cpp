#include "shopfloor/shell/mail_session.h"

#include "platform/base64.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "shopfloor/settings/settings.h"
#include "uistrings/mail.h"

#include <sysexits.h>

#include <algorithm>

namespace shopfloor::shell {
namespace {

constexpr std::chrono::seconds LongestHandOver{30};
constexpr std::chrono::seconds LongestComposerStart{5};
constexpr std::string_view AddressPrefix = "SMTP:";
/// Every part is in base 64, in which this cannot occur.
constexpr std::string_view Boundary = "=_part";
constexpr std::size_t BytesPerLine = 57;

constexpr const char* AttachmentNotFound =
    "The specified attachment was not found. No message was sent.";
constexpr const char* AttachmentNotOpened =
    "The specified attachment could not be opened. No message was sent.";
constexpr const char* UnknownRecipient =
    "A recipient did not appear in the address list. No message was sent.";
constexpr const char* InvalidRecipient =
    "One or more recipients were invalid or did not resolve to any address.";
constexpr const char* UnspecifiedFailure =
    "One or more unspecified errors occurred. No message was sent.";

bool Fail(const char* text)
{
    platform::Tell(text);
    return false;
}

std::string Base64(std::string_view bytes)
{
    return platform::ToBase64(platform::AsBytes(bytes));
}

/// A text as a header may hold it, whatever its characters.
std::string HeaderWords(std::string_view text)
{
    const auto isPlain = [](char c) {
        return platform::IsLetter(c) || platform::IsDigit(c) || c == ' ' || c == '-' || c == '_';
    };
    return std::ranges::all_of(text, isPlain)
               ? std::string(text)
               : fmt::format("=?UTF-8?B?{}?=", Base64(platform::WithoutControlCharacters(text)));
}

std::string Part(std::string_view headers, std::string_view content)
{
    std::string part = fmt::format("{}\nContent-Transfer-Encoding: base64\n\n", headers);
    for (std::size_t at = 0; at < content.size(); at += BytesPerLine)
        part += Base64(content.substr(at, BytesPerLine)) + "\n";
    return part;
}

std::string AttachmentPart(const std::string& path)
{
    std::string name;
    for (const char c : platform::FileNameOf(path))
        name += platform::IsLetter(c) || platform::IsDigit(c) || c == '.'
                    ? std::string(1, c)
                    : fmt::format("%{:02X}", static_cast<std::uint8_t>(c));
    return Part("Content-Type: application/octet-stream\nContent-Disposition: attachment; "
                "filename*=UTF-8''" +
                    name,
                platform::ReadTextFile(path));
}

std::string Compose(const Mail& mail, std::string_view address)
{
    const std::string head =
        fmt::format("To: {} <{}>\nSubject: {}\nMIME-Version: 1.0\n", HeaderWords(mail.displayName),
                    address, HeaderWords(mail.subject));
    const std::string text = Part("Content-Type: text/plain; charset=UTF-8", mail.text);
    if (mail.attachmentPath.empty())
        return head + text;
    return fmt::format(
        "{1}Content-Type: multipart/mixed; boundary=\"{0}\"\n\n--{0}\n{2}--{0}\n{3}--{0}--\n",
        Boundary, head, text, AttachmentPart(mail.attachmentPath));
}

/// It comes from a job file, so it must not pass for an option, a file, a pipe or a list.
bool IsSingleAddress(std::string_view address)
{
    const auto isAllowed = [](char c) {
        return platform::IsLetter(c) || platform::IsDigit(c) ||
               std::string_view("@.-_+='&").find(c) != std::string_view::npos;
    };
    return !address.empty() && address.front() != '-' && std::ranges::all_of(address, isAllowed);
}

} // namespace

CMapiSession::CMapiSession(Settings& settings)
    : sender_(platform::FindProgram(settings.GetValues(
          "GENERAL/SETTINGS/MAILPROGRAM",
          {"STRING | <EMPTY> | VIEW_ALWAYS | /usr/sbin/sendmail", prefhost::IconEmailNotice,
           msg::SettingMailProgram, msg::SettingMailProgramHelp}))),
      composer_(platform::FindProgram(settings.GetValues(
          "GENERAL/SETTINGS/MAILCOMPOSER",
          {"STRING | <EMPTY> | VIEW_ALWAYS | xdg-email", prefhost::IconEmailNotice,
           msg::SettingMailComposer, msg::SettingMailComposerHelp})))
{}

bool CMapiSession::SendMail(const Mail& mail) const
{
    if (!sender_)
        return false;
    std::string_view address = platform::Trim(mail.address, " ");
    if (platform::StartsWithNoCase(address, AddressPrefix))
        address.remove_prefix(AddressPrefix.size());
    if (!IsSingleAddress(address))
        return Fail(InvalidRecipient);
    if (!mail.attachmentPath.empty() && !platform::CanReadFile(mail.attachmentPath))
        return Fail(platform::FileExists(mail.attachmentPath) ? AttachmentNotOpened
                                                              : AttachmentNotFound);

    try {
        const platform::RunResult result =
            platform::RunProgram({.program = *sender_,
                                  .arguments = {"-i", "--", std::string(address)},
                                  .input = Compose(mail, address)},
                                 {.timeLimit = LongestHandOver});
        if (result.Succeeded())
            return true;
        platform::LogWarning(*sender_ + ": " + result.errorOutput);
        return Fail(result.exitCode == EX_NOUSER   ? UnknownRecipient
                    : result.exitCode == EX_NOHOST ? InvalidRecipient
                                                   : UnspecifiedFailure);
    } catch (const platform::Error&) {
        platform::LogCurrentFailure();
        return Fail(UnspecifiedFailure);
    }
}

bool CMapiSession::SendDocuments(const std::string& filePath) const
{
    if (!composer_)
        return false;
    if (!platform::FileExists(filePath))
        return Fail(AttachmentNotFound);
    const auto handedOver = platform::Guarded(std::optional<int>(EX_UNAVAILABLE), [&] {
        platform::Process composer({*composer_, {"--attach", platform::AbsolutePath(filePath)}});
        // A composer that is a mail client of its own goes on with the message: only one that
        // ends at once with a failure has not taken it.
        const auto ended = composer.Wait(LongestComposerStart);
        if (ended && *ended != 0)
            platform::LogWarning(*composer_ + ": " + composer.ErrorOutput());
        else
            composer.Release();
        return ended;
    });
    return !handedOver || *handedOver == 0 || Fail(UnspecifiedFailure);
}

} // namespace shopfloor::shell
