// Network Data Representation: every number is aligned to its size, in the sender's byte order.
#pragma once

#include "platform/bytes.h"
#include "platform/guid.h"

namespace jvx::rpc {

/// Always writes little-endian.
class NdrWriter {
public:
    template <platform::StoredNumber T>
    NdrWriter& Write(T value)
    {
        Align(sizeof value);
        out_.Write(value);
        return *this;
    }

    NdrWriter& Write(const platform::Guid& guid)
    {
        Align(4);
        return Put(guid.ToBytes());
    }

    /// A conformant array: its count, then its elements.
    template <class Array>
    NdrWriter& WriteArray(const Array& array)
    {
        Write(static_cast<std::uint32_t>(array.size()));
        for (const auto element : array)
            Write(element);
        return *this;
    }

    NdrWriter& Put(platform::ByteView bytes)
    {
        out_.Put(bytes);
        return *this;
    }

    void Align(std::size_t size) { out_.Fill((size - out_.Size() % size) % size); }
    [[nodiscard]] platform::Bytes Release() { return out_.Release(); }

private:
    platform::ByteWriter out_;
};

/// Throws platform::FormatError at the end of the data.
class NdrReader {
public:
    NdrReader(platform::ByteView data, bool bigEndian) : in_(data), bigEndian_(bigEndian) {}

    template <platform::StoredNumber T>
    T Read()
    {
        Align(sizeof(T));
        return bigEndian_ ? in_.ReadBigEndian<T>() : in_.Read<T>();
    }

    platform::Guid ReadGuid()
    {
        Align(4);
        const auto bytes = in_.Take(platform::Guid::Size).first<platform::Guid::Size>();
        platform::Guid guid;
        std::ranges::copy(bytes, guid.digits.begin());
        return bigEndian_ ? guid : platform::Guid::FromBytes(bytes);
    }

    /// Grows only as elements arrive, so a false count costs nothing.
    template <class Array>
    Array ReadArray()
    {
        Array array;
        for (auto count = Read<std::uint32_t>(); count > 0; --count)
            array.push_back(Read<typename Array::value_type>());
        return array;
    }

    void Skip(std::size_t count) { in_.Skip(count); }
    void Align(std::size_t size) { Skip((size - in_.Position() % size) % size); }
    platform::ByteView Rest() const { return in_.Rest(); }

private:
    platform::ByteReader in_;
    bool bigEndian_;
};

} // namespace jvx::rpc
