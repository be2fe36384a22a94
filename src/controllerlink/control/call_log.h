// The file in which a station that asks for it keeps every call to its controller.
#pragma once

#include <fmt/format.h>

#include <mutex>
#include <span>
#include <string>

namespace controllerlink {

/// Lines are dropped while it is not open. It may be used from several threads.
class CallLog {
public:
    /// Does nothing unless the station's settings switch the log on and name its file.
    void OpenJvxLogFile();
    void Close();

    template <class... Args>
    void Print(fmt::format_string<Args...> format, Args&&... args)
    {
        Append(fmt::format(format, std::forward<Args>(args)...));
    }

    /// One input or output of a call.
    template <class Value>
    void Field(std::string_view name, const Value& value)
    {
        Print("\t\t{}\t : {}\n", name, value);
    }

    void Fields(std::string_view name, std::span<const int> values, int firstIndex = 0);
    void Output() { Append("\tOutput\n"); }

private:
    void Append(std::string_view text);
    void Flush();

    std::mutex mutex_;
    std::string path_;
    std::string buffer_;
};

} // namespace controllerlink
