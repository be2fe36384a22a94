// The drawing viewer control's automation interface: properties 1 to 8, methods 9 to 24, the
// classes it serves and uses, and the rules of its properties.
#pragma once

#include "controls/hosting/dispatch_table.h"
#include "platform/guid.h"
#include "records/alignment.h"

#include <cstdint>
#include <optional>

namespace controls::drawingpane {

inline constexpr platform::Guid TypeLibraryId =
    platform::Guid::Of("{0D11FB25-2522-11D4-97C7-00104BC562EA}");
inline constexpr platform::Guid DispatchId =
    platform::Guid::Of("{0D11FB26-2522-11D4-97C7-00104BC562EA}");
inline constexpr platform::Guid EventsId =
    platform::Guid::Of("{0D11FB27-2522-11D4-97C7-00104BC562EA}");
inline constexpr platform::Guid ClassId =
    platform::Guid::Of("{0D11FB28-2522-11D4-97C7-00104BC562EA}");
inline constexpr platform::Guid PropertyPageId =
    platform::Guid::Of("{0D11FB29-2522-11D4-97C7-00104BC562EA}");
inline constexpr const char* ProgId = "DRAWINGPANE.DrawingPaneCtrl.1";
inline constexpr const char* PropertyPageProgId = "DRAWINGPANE.DrawingPanePropPage.1";

[[nodiscard]] const DispatchTable& Members();

/// The values of the `Alignment` property.
inline constexpr int AlignmentValues = 12;
/// 0 keeps the offset, 1 also resets it to 0, 0; 2 to 11 stand for alignments.
[[nodiscard]] records::Alignment AlignmentOfValue(int value);
/// The value that an image's alignment stands for; 1 for none with no offset, else 0 for none.
[[nodiscard]] int ValueOfAlignment(records::Alignment alignment, bool offsetIsZero);

/// `Rotation`: 0 none, 1 a quarter turn, 2 a half turn, 3 both.
[[nodiscard]] int RotationValue(bool quarterTurn, bool halfTurn);

} // namespace controls::drawingpane
