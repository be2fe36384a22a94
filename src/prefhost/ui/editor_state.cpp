#include "prefhost/ui/editor_state.h"

namespace prefhost {
namespace {

constexpr DefStruct Row(std::string_view path, std::string_view definition)
{
    return {.tag = path, .defaultString = definition};
}

constexpr std::string_view Coordinate = "INT | | VIEW_NEVER | 0";
constexpr DefStruct Section = Row("CONFIG_MAN", "KEY | UiStrings.dll | VIEW_NEVER");
constexpr DefStruct HistoryCount =
    Row("CONFIG_MAN/HISTORY_COUNT", "INT | | VIEW_NEVER | 9 | 20 | 0");
constexpr DefStruct History = Row("CONFIG_MAN/HISTORY", "LIST | | VIEW_NEVER | 0");
constexpr DefStruct Left = Row("CONFIG_MAN/RECT_LEFT", Coordinate);
constexpr DefStruct Top = Row("CONFIG_MAN/RECT_TOP", Coordinate);
constexpr DefStruct Right = Row("CONFIG_MAN/RECT_RIGHT", Coordinate);
constexpr DefStruct Bottom = Row("CONFIG_MAN/RECT_BOTTOM", Coordinate);

template <typename T>
T Read(CSettingsTree& settings, const DefStruct& row)
{
    T value{};
    settings.DefineKey(row);
    settings.Get(row.tag, Slot::Value, value);
    return value;
}

} // namespace

EditorState EditorState::Load(CSettingsTree& settings)
{
    settings.DefineKey(Section);
    EditorState state{.historyCount = Read<std::int32_t>(settings, HistoryCount),
                      .history = Read<TextList>(settings, History)};
    const QPoint topLeft{Read<std::int32_t>(settings, Left), Read<std::int32_t>(settings, Top)};
    const QPoint end{Read<std::int32_t>(settings, Right), Read<std::int32_t>(settings, Bottom)};
    state.window = {topLeft, end - QPoint(1, 1)};
    return state;
}

void EditorState::Store(CSettingsTree& settings) const
{
    settings.Set(Left.tag, Slot::Value, window.x());
    settings.Set(Top.tag, Slot::Value, window.y());
    settings.Set(Right.tag, Slot::Value, window.x() + window.width());
    settings.Set(Bottom.tag, Slot::Value, window.y() + window.height());
    settings.Set(History.tag, Slot::Value, history);
}

void EditorState::Remember(const std::string& searchText)
{
    if (searchText.empty())
        return;
    std::erase(history, searchText);
    history.insert(history.begin(), searchText);
    history.resize(std::min<std::size_t>(history.size(), std::max(historyCount, 0)));
}

} // namespace prefhost
