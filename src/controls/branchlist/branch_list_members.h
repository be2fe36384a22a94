// The tree-list control's automation interface: properties 1 to 22, methods 23 to 98 and its
// events, and the codes and records that cross it.
#pragma once

#include "controls/hosting/dispatch_table.h"
#include "platform/guid.h"

#include <cstdint>

namespace controls::branchlist {

inline constexpr platform::Guid TypeLibraryId =
    platform::Guid::Of("{EBBF789D-4A84-11D3-8294-00105A63324B}");
inline constexpr platform::Guid DispatchId =
    platform::Guid::Of("{EBBF789E-4A84-11D3-8294-00105A63324B}");
inline constexpr platform::Guid EventsId =
    platform::Guid::Of("{EBBF789F-4A84-11D3-8294-00105A63324B}");
inline constexpr platform::Guid ClassId =
    platform::Guid::Of("{EBBF78A0-4A84-11D3-8294-00105A63324B}");
inline constexpr platform::Guid PropertyPageId =
    platform::Guid::Of("{EBBF78A1-4A84-11D3-8294-00105A63324B}");
inline constexpr const char* ProgId = "BRANCHLIST.BranchListCtrl.1";
inline constexpr const char* PropertyPageProgId = "BRANCHLIST.BranchListPropPage.1";

/// Every member, and the events apart, by their dispatch identifiers.
[[nodiscard]] const DispatchTable& Members();

/// The editor of a cell (`CELL_EDITMODE`).
enum class EditMode : std::int32_t {
    Edit = 0,
    Combo = 1,
    Calendar = 2,
    NoEdit = 3,
    Spin = 4,
    MultiLineEdit = 5
};

/// Which parts of a cell `SetSubItem` sets.
namespace subitem {
inline constexpr std::int32_t Image = 1;
inline constexpr std::int32_t Font = 2;
inline constexpr std::int32_t Colour = 4;
inline constexpr std::int32_t Text = 8;
} // namespace subitem

/// Where `InsertItemAfter`, `CopyItem` and `MoveItem` put an item.
namespace place {
inline constexpr std::int32_t Root = static_cast<std::int32_t>(0xFFFF0000);
inline constexpr std::int32_t First = static_cast<std::int32_t>(0xFFFF0001);
inline constexpr std::int32_t Last = static_cast<std::int32_t>(0xFFFF0002);
inline constexpr std::int32_t Sort = static_cast<std::int32_t>(0xFFFF0003);
} // namespace place

/// The ten elements of an item record, in their order.
namespace record {
inline constexpr std::size_t Mask = 0, Item = 1, State = 2, StateMask = 3, Text = 4, TextLength = 5,
                             Image = 6, SelectedImage = 7, Children = 8, Data = 9, Count = 10;
} // namespace record

/// What an item record's mask names.
namespace mask {
inline constexpr std::int32_t Text = 0x1;
inline constexpr std::int32_t Image = 0x2;
inline constexpr std::int32_t Data = 0x4;
inline constexpr std::int32_t State = 0x8;
inline constexpr std::int32_t Handle = 0x10;
inline constexpr std::int32_t SelectedImage = 0x20;
inline constexpr std::int32_t Children = 0x40;
} // namespace mask

/// An item's state bits.
namespace state {
inline constexpr std::int32_t Selected = 0x2;
inline constexpr std::int32_t DropHilited = 0x8;
inline constexpr std::int32_t Bold = 0x10;
inline constexpr std::int32_t Expanded = 0x20;
} // namespace state

/// The codes of `Expand`.
namespace expand {
inline constexpr std::int32_t Collapse = 1, Expand = 2, Toggle = 3;
}

/// The codes of `GetNextItem`.
namespace next {
inline constexpr std::int32_t Root = 0, NextSibling = 1, PreviousSibling = 2, Parent = 3, Child = 4,
                              FirstVisible = 5, NextVisible = 6, PreviousVisible = 7,
                              DropHilite = 8, Caret = 9, LastVisible = 10, FirstSelected = 48,
                              NextSelected = 49;
}

/// The flags of `HitTest` and of the context menu event.
namespace hit {
inline constexpr std::int32_t Nowhere = 0x1, OnIcon = 0x2, OnLabel = 0x4, OnIndent = 0x8,
                              OnButton = 0x10, OnRight = 0x20, Above = 0x100, Below = 0x200,
                              ToRight = 0x400, ToLeft = 0x800;
}

/// The row of a right click on the column header.
inline constexpr std::int32_t HeaderRow = -2;
/// The row of an edit that was cancelled.
inline constexpr std::int32_t CancelledRow = -1;

/// The styles that the style properties stand for, as `GetExStyle` reports them.
namespace style {
inline constexpr std::int32_t HasButtons = 0x1, HasLines = 0x2, LinesAtRoot = 0x4, EditLabels = 0x8,
                              ShowSelectionAlways = 0x20;
inline constexpr std::int32_t Always = 0x2000000, MultiSelect = 0x80000, RowSelect = 0x200000;
} // namespace style

} // namespace controls::branchlist
