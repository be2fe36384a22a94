// A typed slot on a drawing for an object of a higher layer, which this library cannot name.
#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

namespace records {

/// Holds one object of any type, or nothing. Copies of the slot share the object, which lives as
/// long as the last of them.
class Attachment {
public:
    template <class T, class... Arguments>
    T& Emplace(Arguments&&... arguments)
    {
        return Set(std::make_shared<T>(std::forward<Arguments>(arguments)...));
    }

    /// Takes a share in `object`, which must not be null.
    template <class T>
    T& Set(std::shared_ptr<T> object)
    {
        T& held = *object;
        object_ = std::move(object);
        type_ = &typeid(T);
        return held;
    }

    /// The object, or null when the slot is empty or holds another type.
    template <class T>
    [[nodiscard]] T* Get() const
    {
        return object_ && *type_ == typeid(T) ? static_cast<T*>(object_.get()) : nullptr;
    }

    void Reset() { object_.reset(); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    std::shared_ptr<void> object_;
    const std::type_info* type_ = nullptr;
};

} // namespace records
