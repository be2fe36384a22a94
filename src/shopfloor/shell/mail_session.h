// The program's one way of sending e-mail. Notices go through a program like sendmail, and
// documents through the desktop's mail composer; the settings name both.
#pragma once

#include <optional>
#include <string>

namespace shopfloor {
class Settings;
}

namespace shopfloor::shell {

struct Mail {
    std::string address; ///< One address, with or without "SMTP:" in front.
    std::string displayName;
    std::string subject;
    std::string text;
    std::string attachmentPath{};
};

class CMapiSession {
public:
    explicit CMapiSession(Settings& settings);

    /// Whether the program for `SendMail`, and for `SendDocuments`, is installed.
    bool IsLoaded() const { return sender_.has_value(); }
    bool HasComposer() const { return composer_.has_value(); }

    // Both give false without their program, and after telling the operator of a failure.
    bool SendMail(const Mail& mail) const;
    /// Opens a new message with the file attached.
    bool SendDocuments(const std::string& filePath) const;

private:
    std::optional<std::string> sender_;
    std::optional<std::string> composer_;
};

} // namespace shopfloor::shell
