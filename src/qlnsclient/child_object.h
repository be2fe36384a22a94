// An object that lives inside a tree of the library's objects (a page of a document, a stamp of a
// page): while it has a parent, every reference to it also holds the parent, so that a client who
// keeps only the child keeps the whole tree alive. The owner's own link to the child is the one
// reference that does not count on the owner, which is what keeps the two from holding each other.
#pragma once

#include "platform/object.h"

#include <atomic>
#include <cstdint>

namespace qlnsclient {

template <class... Interfaces>
class ChildObject : public platform::Object<Interfaces...> {
    using Base = platform::Object<Interfaces...>;

public:
    std::uint32_t AddRef() override
    {
        if (platform::IUnknown* parent = parent_.load(std::memory_order_acquire)) {
            forwarded_.fetch_add(1, std::memory_order_relaxed);
            parent->AddRef();
        }
        return Base::AddRef();
    }

    [[gnu::noinline]] std::uint32_t Release() override
    {
        // Gives back only references that were taken on the parent: those that the owner held
        // before the link was set never reached it.
        if (platform::IUnknown* parent = parent_.load(std::memory_order_acquire)) {
            std::uint32_t counted = forwarded_.load(std::memory_order_relaxed);
            while (counted > 0 && !forwarded_.compare_exchange_weak(counted, counted - 1))
                ;
            if (counted > 0)
                parent->Release();
        }
        return Base::Release();
    }

    /// The parent, without a reference; null when there is none.
    platform::IUnknown* Parent() const { return parent_.load(std::memory_order_acquire); }

protected:
    ChildObject() = default;

    /// Links the object to its parent, or unlinks it with null. The references counted on the
    /// previous parent move to the new one, so that no holder of this object is left with a
    /// parent that may end under it. The owner must take its own link to this object before the
    /// parent is set (or take over the reference it was made with): a reference taken later counts
    /// on the owner, and the two would then keep each other alive.
    void SetParent(platform::IUnknown* parent)
    {
        if (parent == parent_.load(std::memory_order_acquire))
            return;
        const std::uint32_t counted = parent ? forwarded_.load(std::memory_order_acquire) : 0;
        for (std::uint32_t n = 0; n < counted; ++n)
            parent->AddRef();
        platform::IUnknown* previous = parent_.exchange(parent, std::memory_order_acq_rel);
        const std::uint32_t given = parent ? counted : forwarded_.exchange(0);
        for (std::uint32_t n = 0; previous && n < given; ++n)
            previous->Release();
    }

private:
    std::atomic<platform::IUnknown*> parent_ = nullptr;
    /// How many references this object has taken on its parent and not yet given back.
    std::atomic<std::uint32_t> forwarded_ = 0;
};

} // namespace qlnsclient
