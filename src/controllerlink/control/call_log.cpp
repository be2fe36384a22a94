#include "controllerlink/control/call_log.h"

#include "controllerlink/settings.h"
#include "platform/error.h"
#include "platform/files.h"

namespace controllerlink {

void CallLog::OpenJvxLogFile()
{
    const std::scoped_lock lock(mutex_);
    if (ReadControllerPrinterSettings(SwitchSetting::CallLog))
        path_ = ReadControllerPrinterSettings(TextSetting::CallLogPath).value_or("");
}

void CallLog::Close()
{
    const std::scoped_lock lock(mutex_);
    Flush();
    path_.clear();
}

void CallLog::Fields(std::string_view name, std::span<const int> values, int firstIndex)
{
    for (const int value : values)
        Field(fmt::format("{}[{}]", name, firstIndex++), value);
}

void CallLog::Append(std::string_view text)
{
    constexpr std::size_t FlushAbove = 3488;
    const std::scoped_lock lock(mutex_);
    if (path_.empty())
        return;
    buffer_ += text;
    if (buffer_.size() > FlushAbove)
        Flush();
}

void CallLog::Flush()
{
    // A log that cannot be written must not stop the calls.
    if (!buffer_.empty())
        platform::Guarded([this] { platform::AppendToFile(path_, buffer_); });
    buffer_.clear();
}

} // namespace controllerlink
