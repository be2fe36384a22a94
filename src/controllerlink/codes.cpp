#include "controllerlink/codes.h"

#include "platform/text.h"
#include "uistrings/controller.h"
#include "uistrings/settings_keys.h"

#include <span>

namespace controllerlink {
namespace {

constexpr std::pair<std::string_view, Model> ModelNames[] = {
    {"KLV150", Klv150},
    {"Krellin", Klv150},
    {"KLV120", Klv120},
    {"Sotheran", Klv120},
    {"KLV130", Klv130},
    {"Pelluna", Klv130},
    {"KLV156", Klv156},
    {"Dovaric_Pelluna_sca", Klv156},
    {"Dovaric_Krellin_sca", Klv156},
};

struct MediaSize {
    int width;
    uistrings::Text<0> name;
};

constexpr int FirstMediaSize = 1230;
constexpr int WidestMedia = 14400;
constexpr MediaSize MediaSizes[] = {
    {13244, msg::ControllerSizeA0},
    {9354, msg::ControllerSizeA1},
    {6614, msg::ControllerSizeA2},
    {4677, msg::ControllerSizeA3},
    {3307, msg::ControllerSizeA4},
    {2339, msg::ControllerSizeA5},
    {13600, msg::ControllerSizeE},
    {8800, msg::ControllerSizeD},
    {6800, msg::ControllerSizeC},
    {4400, msg::ControllerSizeB},
    {3400, msg::ControllerSizeA},
    {14400, msg::ControllerSizeEPlus},
    {9600, msg::ControllerSizeDPlus},
    {7200, msg::ControllerSizeCPlus},
    {4800, msg::ControllerSizeBPlus},
    {3600, msg::ControllerSizeAPlus},
    {11134, msg::ControllerSizeB1},
    {7874, msg::ControllerSizeB2},
    {7874, msg::ControllerSize500mm},
    {11024, msg::ControllerSize700mm},
    {12000, msg::ControllerSize30Inch},
    {3307, msg::ControllerSizeCommercial},
    {3307, msg::ControllerSizeFolio},
    {6800, msg::ControllerSize17Inch},
    {3400, msg::ControllerSizeLetter},
    {3400, msg::ControllerSizeLegal},
    {2200, msg::ControllerSizeStatement},
    {3200, msg::ControllerSizeQuarto},
    {3200, msg::ControllerSizeFoolscap},
    {3200, msg::ControllerSizeGovernment},
    {3400, msg::ControllerSizeFanfold},
    {3400, msg::ControllerSizeOficio},
    {11465, msg::ControllerSizeJisB1},
    {8110, msg::ControllerSizeJisB2},
    {5732, msg::ControllerSizeJisB3},
    {4047, msg::ControllerSizeJisB4},
    {2866, {0, "JIS B5"}},
};

constexpr uistrings::Text<0> MediaTypeNames[] = {msg::ChoiceBond, msg::ChoiceTranslucent,
                                                 msg::ChoiceFilm, msg::ChoiceVellum};

constexpr std::string_view DeviceNames[] = {
    "Global System (All m_Devices)",
    "System Controller",
    "Printer Engine",
    "Scanner",
    "Folding Unit",
    "Reinforcement Unit",
    "Belt Unit",
    "High Capacity Tray",
    "Copy Delivery Tray",
    "High Capacity Stacker",
    "Punching Unit",
    "Long Copy Escape",
    "Customer Finishing Unit",
    "Sorter Unit",
    "Staple Unit",
    "Original Delivering Tray",
    "Input",
    "Output",
};

constexpr std::pair<Notification, std::string_view> NotificationNames[] = {
    {Notification::ShuttingDown, "Shutting Down"},
    {Notification::Restarting, "Restarting"},
    {Notification::NewJob, "New Job"},
    {Notification::JobDeleted, "Job Deleted"},
    {Notification::JobStatusChanged, "Job Status Changed"},
    {Notification::JobSchedulingChanged, "Job Scheduling Changed"},
    {Notification::FeedChanged, "Feed Information Changed"},
    {Notification::DeviceChanged, "Device Changed"},
};

/// The row for `code` in a table whose codes count up from `first`, or null.
template <class Row, std::size_t Count>
const Row* RowOf(const Row (&table)[Count], int first, int code)
{
    return code >= first && code < first + static_cast<int>(Count) ? &table[code - first] : nullptr;
}

} // namespace

Model ModelOfName(std::string_view name)
{
    for (const auto& [known, model] : ModelNames) {
        if (platform::EqualsNoCase(name, known))
            return model;
    }
    return NoModel;
}

DeviceType DeviceTypeOf(Unit unit)
{
    using enum DeviceType;
    static constexpr DeviceType Types[] = {
        BeltUnit,
        HighCapacityStacker,
        SorterUnit,
        None,
        HighCapacityTray,
        LongCopyEscape,
        CustomerFinishingUnit,
        StapleUnit,
        CopyDeliveryTray,
        FoldingUnit,
        PunchingUnit,
        ReinforcementUnit,
        Scanner,
        PrinterEngine,
        GlobalSystem,
        SystemController,
        OriginalDeliveringTray,
    };
    const DeviceType* type = RowOf(Types, 0, static_cast<int>(unit));
    return type ? *type : None;
}

int MediaSizeWidth(int sizeCode)
{
    const MediaSize* size = RowOf(MediaSizes, FirstMediaSize, sizeCode);
    return size ? size->width : WidestMedia;
}

MediaType MediaTypeForKind(int mediaNumber)
{
    enum { Vellum = 2, Film = 3, OtherVellum = 10 };
    if (mediaNumber == Vellum || mediaNumber == OtherVellum)
        return VellumMedia;
    return mediaNumber == Film ? FilmMedia : PaperMedia;
}

std::optional<std::string> FindCodeText(int code)
{
    if (const auto* size = RowOf(MediaSizes, FirstMediaSize, code))
        return size->name().text;
    if (const auto* type = RowOf(MediaTypeNames, PaperMedia, code))
        return (*type)().text;
    if (const auto* name = RowOf(DeviceNames, static_cast<int>(DeviceType::GlobalSystem), code))
        return std::string(*name);
    for (const auto& [notification, name] : NotificationNames) {
        if (notification == Notification(code))
            return std::string(name);
    }
    return std::nullopt;
}

std::string GetCodeText(int code)
{
    return FindCodeText(code).value_or("Unknown String");
}

} // namespace controllerlink
