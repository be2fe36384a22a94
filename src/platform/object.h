// The object model: counted objects that are known only by their interfaces.
//
//     struct IShape : platform::IUnknown {
//         static constexpr platform::Guid Iid = platform::Guid::Of("{...}");
//         virtual platform::HRESULT GetArea(double* area) = 0;
//     };
//     class Circle final : public platform::Object<IShape> { ... };
//     platform::Ptr<IShape> shape = platform::MakeObject<Circle>();
//
// An interface that extends another than IUnknown names it: `using Base = IShape;`.
#pragma once

#include "platform/guid.h"
#include "platform/hresult.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform {

struct IUnknown {
    static constexpr Guid Iid = Guid::Of("{00000000-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    /// On success `*object` is the interface, with a reference for the caller; else null.
    virtual HRESULT QueryInterface(const Guid& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

/// Marks an automation interface. Its members are called directly, never by name or number.
struct IDispatch : IUnknown {
    static constexpr Guid Iid = Guid::Of("{00020400-0000-0000-C000-000000000046}");
};

/// Holds one reference to an object.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    /// Adds a reference of its own.
    Ptr(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    Ptr(const Ptr& other) : Ptr(other.object_) {}
    Ptr(Ptr&& other) noexcept : object_(other.Detach()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ptr(Ptr<U> other) : object_(other.Detach()) {}
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ptr() { Reset(); }

    /// Takes over the caller's reference.
    static Ptr Adopt(T* object)
    {
        Ptr adopted;
        adopted.object_ = object;
        return adopted;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const Ptr&) const = default;

    void Reset()
    {
        if (T* object = Detach())
            object->Release();
    }
    /// Hands the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(object_, nullptr); }
    /// Empties the pointer, to be filled as an out argument.
    T** Put()
    {
        Reset();
        return &object_;
    }
    /// Fills an out argument with a new reference.
    HRESULT CopyTo(T** out) const
    {
        if (!out)
            return E_POINTER;
        *out = Ptr(*this).Detach();
        return S_OK;
    }
    /// Another interface of the same object; null when it has none.
    template <class I>
    Ptr<I> As() const
    {
        void* found = nullptr;
        if (object_)
            object_->QueryInterface(I::Iid, &found);
        return Ptr<I>::Adopt(static_cast<I*>(found));
    }

private:
    T* object_ = nullptr;
};

/// Counts the objects of the library that includes this header, for its DllCanUnloadNow.
[[gnu::visibility("hidden")]] inline std::atomic<int> liveObjectsOfModule = 0;

/// Implements IUnknown for a class with these interfaces. It answers each of them and their bases;
/// of two with a common base, the earlier answers for it.
template <class... Interfaces>
class Object : public Interfaces... {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!(Answers<Interfaces>(this, iid, object) || ...))
            return E_NOINTERFACE;
        AddRef(); // on the outer object, for a part (PartOf): the interface is its
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++references_; }
    // Kept out of line: inlined twice, it looks to the compiler like a use after the delete.
    [[gnu::noinline]] std::uint32_t Release() override
    {
        const std::uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    Object() { ++liveObjectsOfModule; }
    ~Object() override { --liveObjectsOfModule; }

private:
    template <class I>
    static bool Answers(I* self, const Guid& iid, void** object)
    {
        if (iid == I::Iid) {
            *object = self;
            return true;
        }
        if constexpr (std::is_same_v<I, IUnknown>)
            return false;
        else
            return Answers<typename I::Base>(self, iid, object);
    }

    std::atomic<std::uint32_t> references_ = 1;
};

template <class T, class... Arguments>
Ptr<T> MakeObject(Arguments&&... arguments)
{
    return Ptr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

/// An object of class T made a part of an outer object, which is its identity: the part's
/// interfaces answer, count and release through the outer object. The part's own references are
/// counted only on its inner unknown, through which the outer object holds it and asks it for its
/// interfaces. Objects that are never parts carry none of this.
template <class T>
class PartOf final : public T {
public:
    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        return outer_->QueryInterface(iid, object);
    }
    std::uint32_t AddRef() override { return outer_->AddRef(); }
    std::uint32_t Release() override { return outer_->Release(); }

    /// A new part of `outer`: the inner unknown, with the part's one reference. `made`, when
    /// given, is the part itself, for a last construction step while that reference holds it.
    static Ptr<IUnknown> Make(IUnknown* outer, T** made = nullptr)
    {
        auto* part = new PartOf(outer);
        if (made)
            *made = part;
        return Ptr<IUnknown>::Adopt(&part->inner_);
    }

private:
    explicit PartOf(IUnknown* outer) : outer_(outer) {}

    /// The part's own unknown: it does not pass calls on to the outer object.
    class Inner final : public IUnknown {
    public:
        explicit Inner(PartOf& self) : self_(self) {}
        HRESULT QueryInterface(const Guid& iid, void** object) override
        {
            if (!object || iid != IUnknown::Iid)
                return self_.T::QueryInterface(iid, object);
            *object = this;
            AddRef();
            return S_OK;
        }
        std::uint32_t AddRef() override { return self_.T::AddRef(); }
        [[gnu::noinline]] std::uint32_t Release() override { return self_.T::Release(); }

    private:
        PartOf& self_;
    };

    IUnknown* const outer_; // not counted: the outer object holds the part
    Inner inner_{*this};
};

/// A new T as a part of `outer` (PartOf): the unknown through which the outer holds it.
template <class T>
Ptr<IUnknown> MakePartOf(IUnknown* outer)
{
    return PartOf<T>::Make(outer);
}

} // namespace platform
