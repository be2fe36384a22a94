// The shared bytes behind every named object. Not for use outside the platform layer.
#pragma once

#include "platform/bytes.h"
#include "platform/descriptor.h"

#include <functional>
#include <memory>

namespace platform {

/// A mapped file in the station's `run/objects/`. Each holder keeps a shared lock on it, which the
/// kernel drops when the holder dies; a file that nobody has locked is a leftover and counts as
/// missing. Joining, making and leaving happen under a lock on the folder.
class NamedSegment {
public:
    using Initialiser = std::function<void(ByteSpan)>;

    /// `initialise` runs on new, zeroed bytes before anybody else can join.
    static std::shared_ptr<NamedSegment> Make(std::string_view kind, std::string_view name,
                                              std::size_t size, const Initialiser& initialise = {});
    /// Null when nobody holds the segment.
    static std::shared_ptr<NamedSegment> Join(std::string_view kind, std::string_view name);

    NamedSegment(const NamedSegment&) = delete;
    NamedSegment& operator=(const NamedSegment&) = delete;
    ~NamedSegment();

    bool Created() const { return created_; }
    ByteSpan Data() const { return data_; }
    int NativeHandle() const { return file_.Get(); }

    /// The object that `initialise` constructed in the bytes.
    template <class State>
    State& As() const
    {
        return *static_cast<State*>(static_cast<void*>(data_.data()));
    }

private:
    NamedSegment(std::string path, Descriptor file, bool created);

    std::string path_;
    Descriptor file_;
    bool created_;
    ByteSpan data_;
};

} // namespace platform
