// The codes of the choices that the operator makes at the scanner (records::SCAN_DEVICE_STATUS).
#pragma once

namespace plotengine {

namespace PanelOutput {
inline constexpr int PreviewOnly = 1; ///< On a copier: only a copy.
inline constexpr int File = 2;
inline constexpr int FileAndCopy = 3;
} // namespace PanelOutput

namespace PanelFileType {
inline constexpr int Tiff = 1;
inline constexpr int Cals = 2;
} // namespace PanelFileType

namespace PanelSize {
inline constexpr int Free = 1;
inline constexpr int Standard = 2;
inline constexpr int Fixed = 3;
} // namespace PanelSize

namespace PanelSetMode {
inline constexpr int CopiesPerDrawing = 2;
inline constexpr int LastDrawing = 3;
} // namespace PanelSetMode

inline constexpr int PanelTiledLayout = 3;

} // namespace plotengine
