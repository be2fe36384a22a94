// The frame of every output plug-in's sheet, by the rules of entry_points.h.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/printer_options.h"

#include <QSize>

#include <set>

namespace plugins {

/// The window beside a sheet's pages that shows the printer model: the finishing and raster
/// sheets keep it to the height of their pages, the controller's sheet has a taller one.
inline constexpr QSize ModelPictureWindow{101, 381};
inline constexpr QSize TallModelPictureWindow{101, 425};

/// A page that was never shown is not stored, so its fields keep values that its controls would
/// not admit.
class PropertiesSheet : public platform::ui::Sheet {
public:
    /// Without `picture` the sheet has no picture window; a `picture` that names no readable
    /// picture leaves the window blank.
    PropertiesSheet(const platform::ui::Label& title, QWidget* parent,
                    records::PrinterOptions& options, const char* picture = nullptr,
                    QSize pictureWindow = ModelPictureWindow);

    /// Adds `extraPage`, if any, and runs the sheet. `applied` follows the pages' own storing.
    bool Show(platform::ui::Form* extraPage = nullptr, std::function<void()> applied = {});

    bool WasShown(const platform::ui::Form& page) const { return shown_.contains(&page); }

private:
    bool TakesPart(const platform::ui::Form& page) const override { return WasShown(page); }

    records::PrinterOptions& options_;
    std::set<const platform::ui::Form*> shown_;
};

/// What the picture window shows of the picture of a printer model: its top left part, as much as
/// the window holds, and nothing where the picture does not reach or cannot be read.
[[nodiscard]] QPixmap LoadModelPicture(const std::string& path, QSize window = ModelPictureWindow);

} // namespace plugins
