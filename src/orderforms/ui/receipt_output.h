// Where a receipt that prints without the operator goes: the station's default CUPS printer.
#pragma once

#include "platform/hresult.h"

#include <QPageLayout>

#include <optional>
#include <string>
#include <string_view>

namespace orderforms::ui {

/// The default destination, or none.
std::optional<std::string> DefaultPrinter();

/// The default printer's paper, with the margins of a printed page.
QPageLayout DefaultPageLayout();

/// Sends a PDF to the default printer. E_NO_DEFAULT_PRINTER without one; a failed submission is
/// traced.
platform::HRESULT SendToDefaultPrinter(std::string_view pdf, const std::string& documentName);

} // namespace orderforms::ui
