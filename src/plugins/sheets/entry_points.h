// What the main program calls in an output plug-in.
//
// Each properties entry shows a sheet modally, and is true when it was closed with OK. It clears
// `PrinterOptions::Accepted` first; OK and Apply set it and write the sheet's fields. `picture` is
// the path of the model's picture. `extraPage` stays the caller's, may be null, and is stored only
// if it was shown. Storing the options is the caller's business.
#pragma once

#include <cstdint>

class QWidget;

namespace platform::ui {
class Form;
}

namespace records {
struct PrinterOptions;
}

namespace plugins {

/// "ViewQ250Properties" of Qyv and Marjel, where `device` is the plotter's status record, and
/// "ViewProperties" of HPGLOUT and VEXPAGE, where it is null.
using ViewDeviceProperties = bool(QWidget* parent, records::PrinterOptions* options,
                                  const std::uint8_t* device, const char* picture,
                                  platform::ui::Form* extraPage);

/// "ViewProperties" of RasterProps.
using ViewRasterProperties = bool(QWidget* parent, records::PrinterOptions* options, int mode,
                                  const char* picture, platform::ui::Form* extraPage);
/// The `mode` of a station that writes raster files for a KLV printer.
inline constexpr int KlvRasterMode = -1;

/// "View8845Properties" of XEROX and "ViewQ250Properties" of WUQ.
using ViewPlainProperties = bool(QWidget* parent, records::PrinterOptions* options);

/// "ViewXesProperties" of KzwXes.
using ViewNetworkProperties = bool(QWidget* parent, records::PrinterOptions* options,
                                   const char* picture, platform::ui::Form* extraPage);

/// "ViewProperties3" of CtlrProps; "ViewProperties2" lacks the last argument, and "ViewProperties"
/// the last two. `status` is the controller's status record, or null to ask the controller.
/// `configuration` names whose finishing choices are shown. `deliveries` holds the default delivery
/// codes, for folded sheets in its low half and for flat ones in its high half.
using ViewControllerProperties = bool(QWidget* parent, records::PrinterOptions* options,
                                      const std::uint8_t* status, const char* pictureFolder,
                                      platform::ui::Form* extraPage, const char* configuration,
                                      std::uint32_t* deliveries);
/// The `deliveries` of a caller that keeps none.
inline constexpr std::uint32_t NoDefaultDeliveries = 0xFFFFFFFF;

} // namespace plugins
