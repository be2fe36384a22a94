#include "prefhost/ui/resource_library.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/icons.h"
#include "prefhost/builtin_keys.h"
#include "uistrings/uistrings.h"

namespace prefhost {
namespace {

constexpr std::int32_t OwnNameText = 100;

} // namespace

ResourceLibrary::ResourceLibrary(std::string_view name)
{
    if (name.empty() || name == "this")
        kind_ = Kind::Own;
    else if (platform::EqualsNoCase(platform::StemOf(name), platform::StemOf(UiStringsLibrary)))
        kind_ = Kind::UiStrings;
}

QString ResourceLibrary::Text(std::int32_t number) const
{
    if (kind_ == Kind::UiStrings)
        return QString::fromUtf8(UiStringsLoadString(static_cast<std::uint32_t>(number)));
    return kind_ == Kind::Own && number == OwnNameText ? "PrefHost" : "";
}

QIcon ResourceLibrary::Icon(std::int32_t number) const
{
    return Exists() ? platform::ui::LoadIcon(IconNameOf(static_cast<std::uint32_t>(number)))
                    : QIcon();
}

} // namespace prefhost
