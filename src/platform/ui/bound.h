// The link between a control and the value that it edits.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::ui {

/// A value that a control reads as a `View`. Made implicitly from a variable of any type that casts
/// to and from `View` (a byte as a bool, an enumeration as an int), or from a getter and a setter.
/// The variable must outlive the form's last Load or Store.
template <typename View>
class Bound {
public:
    template <typename Stored>
    requires requires(Stored stored, View view)
    {
        static_cast<View>(stored);
        static_cast<Stored>(view);
    } &&(!std::is_const_v<Stored>)&&(!std::same_as<Stored, Bound>)Bound(Stored& variable)
        : get_([&variable] { return static_cast<View>(variable); }),
          set_([&variable](const View& view) { variable = static_cast<Stored>(view); })
    {}

    Bound(std::function<View()> get, std::function<void(const View&)> set)
        : get_(std::move(get)), set_(std::move(set))
    {}

    View Get() const { return get_(); }
    void Set(const View& view) const { set_(view); }

private:
    std::function<View()> get_;
    std::function<void(const View&)> set_;
};

/// For a control that its page shows and reads itself: Load gives it `initial`, Store keeps
/// nothing.
template <typename View>
Bound<View> Unbound(View initial = {})
{
    return {[initial] { return initial; }, [](const View&) {}};
}

/// The bits `mask` of a flag word as a switch; the other bits are left alone.
template <std::integral Word, typename Mask>
Bound<bool> Bit(Word& word, Mask mask)
{
    const auto bits = static_cast<Word>(mask);
    return {[&word, bits] { return (word & bits) != 0; },
            [&word, bits](bool on) { word = static_cast<Word>(on ? word | bits : word & ~bits); }};
}

} // namespace platform::ui
