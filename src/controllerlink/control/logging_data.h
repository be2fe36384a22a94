// Reads the logs that the controller keeps of its jobs.
#pragma once

#include "platform/bytes.h"

#include <optional>

namespace controllerlink {

class Session;

/// One item is open at a time.
class LoggingData {
public:
    explicit LoggingData(Session& session) : session_(session) {}

    /// Opens "/logging/a/b".
    bool DataOpen(int a, int b);
    /// The count of bytes read. None at the end, or on failure.
    std::optional<std::size_t> DataRead(platform::ByteSpan buffer);
    bool DataClose();
    /// For a connection that ends: closes the item if one is open, and forgets it in any case.
    bool Abandon();

    // The names in "/logging/jobs".
    std::optional<int> DataEnumStart();
    /// JVX_OK, or why there is no name: JVX_ENUMEND after the last.
    int DataEnumNext(int handle, std::string& name);
    bool DataEnumEnd(int handle);

private:
    Session& session_;
    std::optional<int> item_;
};

} // namespace controllerlink
