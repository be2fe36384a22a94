// Texts on their way between the project's UTF-8 strings and Qt.
#pragma once

#include "platform/message.h"

#include <QString>

#include <concepts>
#include <string>
#include <string_view>

namespace platform::ui {

inline QString ToQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text)
{
    return text.toStdString();
}

/// A text to show, made from a literal, a std::string, a QString or a numbered text.
class Label : public QString {
public:
    Label() = default;
    Label(const QString& text) : QString(text) {}
    template <std::convertible_to<Message> Text>
    Label(const Text& text) : QString(ToQt(static_cast<Message>(text).text))
    {}
};

} // namespace platform::ui
