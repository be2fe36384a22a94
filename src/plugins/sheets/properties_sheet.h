// The frame of every output plug-in's sheet, by the rules of entry_points.h.
#pragma once

#include "platform/ui/form_dialog.h"
#include "records/printer_options.h"

#include <set>

namespace plugins {

/// A page that was never shown is not stored, so its fields keep values that its controls would
/// not admit.
class PropertiesSheet : public platform::ui::Sheet {
public:
    /// `picture` may be null, or name no picture.
    PropertiesSheet(const platform::ui::Label& title, QWidget* parent,
                    records::PrinterOptions& options, const char* picture = nullptr);

    /// Adds `extraPage`, if any, and runs the sheet. `applied` follows the pages' own storing.
    bool Show(platform::ui::Form* extraPage = nullptr, std::function<void()> applied = {});

    bool WasShown(const platform::ui::Form& page) const { return shown_.contains(&page); }

private:
    bool TakesPart(const platform::ui::Form& page) const override { return WasShown(page); }

    records::PrinterOptions& options_;
    std::set<const platform::ui::Form*> shown_;
};

/// The picture of a printer model, cut to the strip beside a sheet's pages. Null when unreadable.
[[nodiscard]] QPixmap LoadModelPicture(const std::string& path);

} // namespace plugins
