// Two settings blocks of the order form: its colour scheme and the print shop's own block.
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/receipt_model.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

const std::array<ColorScheme, 5>& ColorSchemes()
{
    static const std::array<ColorScheme, 5> schemes = {{
        {"CACTUS",
         {"000000", "669999", "cccc99", "ffffff", "ffffff"},
         "font-size: 9pt; color: black; font-family: garamond, times, helvetica"},
        {"TECHNO",
         {"000000", "cc3333", "000000", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"SUMMER",
         {"000000", "cc99cc", "99cccc", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"GOLF",
         {"000000", "cc9900", "669999", "ffffff", "ffffcc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"SLATE",
         {"000000", "999999", "333399", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: arial, helvetica"},
    }};
    return schemes;
}

const ColorScheme& WocColors::Scheme() const
{
    return ColorSchemes()[current < ColorSchemes().size() ? current : 3];
}

HRESULT WocColors::Write(FormXml& xml, bool withDefaults) const
{
    if (withDefaults)
        (void)xml.Tree().DeleteTag("/ROOT/COLORS");
    TRY(xml.WriteValueAndDefaults("/ROOT/COLORS", withDefaults,
                                  [&] { xml.WriteWord("FONT", current); }));
    return S_OK;
}

HRESULT WocColors::Read(FormXml& xml)
{
    TRY(xml.ReadWord("/ROOT/COLORS/VAL", "FONT", current));
    TRY(xml.ReadWord("/ROOT/COLORS/DEF", "FONT", defaults));
    return S_OK;
}

void WocColors::ApplyCustomization(const PostedValues& posted)
{
    const auto* name = FindPosted(posted, "COLOR_FONT_VAL");
    if (!name)
        return;
    for (std::size_t i = 0; i < ColorSchemes().size(); ++i) {
        if (ColorSchemes()[i].name == *name)
            current = static_cast<std::uint16_t>(i);
    }
}

// --- The print shop's block ----------------------------------------------------------------------

HRESULT WocPloviInfo::Write(FormXml& xml, bool withDefaults) const
{
    if (withDefaults)
        (void)xml.Tree().DeleteTag("/ROOT/PLOVI_INFO");
    TRY(xml.WriteValueAndDefaults("/ROOT/PLOVI_INFO", withDefaults, [&] {
        xml.WriteText("CONTACT", current.contact);
        xml.WriteText("PLOVINAME", current.name);
        xml.WriteText("ADD", current.address);
        xml.WriteText("CITY_STATE", current.cityState);
        xml.WriteText("PHONE", current.phone);
        xml.WriteWord("LOGO_WTH", current.logoWidth);
        xml.WriteWord("LOGO_HEIGHT", current.logoHeight);
        xml.WriteText("LOGO_BITMAP", current.logo);
    }));
    return S_OK;
}

HRESULT WocPloviInfo::Read(FormXml& xml)
{
    for (const auto& [part, values] : {std::pair{"/ROOT/PLOVI_INFO/VAL", &current},
                                       std::pair{"/ROOT/PLOVI_INFO/DEF", &defaults}}) {
        TRY(xml.ReadText(part, "CONTACT", values->contact));
        TRY(xml.ReadText(part, "PLOVINAME", values->name));
        TRY(xml.ReadText(part, "ADD", values->address));
        TRY(xml.ReadText(part, "CITY_STATE", values->cityState));
        TRY(xml.ReadText(part, "PHONE", values->phone));
        TRY(xml.ReadWord(part, "LOGO_WTH", values->logoWidth));
        TRY(xml.ReadWord(part, "LOGO_HEIGHT", values->logoHeight));
        TRY(xml.ReadText(part, "LOGO_BITMAP", values->logo));
    }
    return S_OK;
}

HRESULT WocPloviInfo::ApplyCustomization(const PostedValues& posted,
                                         const std::string& workingDirectory)
{
    const auto take = [&](const char* key, std::string& member) {
        if (const auto* text = FindPosted(posted, key))
            member = *text;
    };
    take("PLOVI_NAME_INPUT", current.name);
    take("PLOVI_ADD_INPUT", current.address);
    take("PLOVI_CITYSTATE_INPUT", current.cityState);
    take("PLOVI_PHN_INPUT", current.phone);
    take("PLOVI_CONTACT_INPUT", current.contact);
    if (const auto* text = FindPosted(posted, "PLOVI_LOGOWTH_INPUT"))
        current.logoWidth = static_cast<std::uint16_t>(platform::LeadingInteger(*text));
    if (const auto* text = FindPosted(posted, "PLOVI_LOGOHEIGHT_INPUT"))
        current.logoHeight = static_cast<std::uint16_t>(platform::LeadingInteger(*text));
    const auto* source = FindPosted(posted, "PLOVI_LOGOBITMAP_INPUT");
    if (!source || source->empty())
        return S_OK;
    const std::string destination = EnsureTrailingBackslash(workingDirectory) + "logobitmap.gif";
    if (*source == destination || platform::SamePath(*source, destination)) {
        current.logo = "logobitmap.gif";
        return S_OK;
    }
    // The new logo appears whole, over the old one, or not at all.
    TRY(CopyFileResult(*source, destination));
    current.logo = "logobitmap.gif";
    return S_OK;
}

} // namespace orderforms
