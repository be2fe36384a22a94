// The pages that a conversion makes of a customer's document: how their files are named, and how
// the operator is told which page a drawing is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace records {

class Image;

/// The file name of page `page` (from 1) of the series `series`: SERIES_P1.TIF and on.
[[nodiscard]] std::string PageFileName(std::string_view series, std::size_t page);

/// How a question names a drawing: the customer's document, and the page where its file is one
/// of that document's pages; else the drawing's own file. A page's file is no name that the
/// operator knows.
[[nodiscard]] std::string CustomerTitleOf(const Image& drawing);

} // namespace records
