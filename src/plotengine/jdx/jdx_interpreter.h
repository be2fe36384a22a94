// Applies the records of a plot-control (JDX) file to a drawing, or to the pens that draw it.
#pragma once

#include "imaging/jdxreader/jdx_parser.h"

namespace graphics {
struct PenTable;
}

namespace records {
class Image;
struct LABEL_INFO;
struct StoredImage;
} // namespace records

namespace plotengine {

/// A length in inches or millimetres, as dots of 1/400 inch. What is no number is 0.
[[nodiscard]] int JdxLengthToUnits(double value, bool metric);
[[nodiscard]] int JdxParseLength(std::string_view value, bool metric);
/// The place in the pattern table of a pen's pattern number.
[[nodiscard]] std::uint8_t JdxPatternIndex(int number);

/// Gives the drawing the landscape paper of a size code, and has it keep that paper.
void SelectJdxMediaSize(int code, records::StoredImage& drawing);
void ApplyJdxRotation(records::StoredImage& drawing, int code);

/// Serves one parse, so that no file's unit or alignment reaches the next.
class JdxInterpreter {
public:
    using Pairs = std::span<const imaging::keyValue>;

    /// Takes every record but the pens'. The settings for plain text go into `textSheet`.
    JdxInterpreter(records::Image& drawing, records::LABEL_INFO& textSheet)
        : drawing_(&drawing), textSheet_(&textSheet)
    {}
    /// Takes only the pens' records.
    explicit JdxInterpreter(graphics::PenTable& pens) : pens_(&pens) {}

    /// False when the file cannot be read or parsed; the records before the fault stay applied.
    [[nodiscard]] bool ParseJDXFile(const std::string& path);
    void JdxCallback(std::uint16_t record, Pairs pairs);

    [[nodiscard]] bool JdxMetricUnits() const { return metric_; }

private:
    void OnPens(Pairs pairs) const;
    void OnJob(Pairs pairs) const;
    void OnPlacement(Pairs pairs) const;
    void OnPaper(Pairs pairs) const;
    void OnFolding(Pairs pairs) const;
    void OnWindow(Pairs pairs) const;
    void OnAlignment(Pairs pairs);
    void OnText(Pairs pairs) const;

    records::Image* drawing_ = nullptr;
    records::LABEL_INFO* textSheet_ = nullptr;
    graphics::PenTable* pens_ = nullptr;
    bool metric_ = false;
    int horizontalCode_ = 0;
    int verticalCode_ = 0;
};

/// Applies the pen records of a vector drawing's plot-control file, if it has one: a value for
/// graphics::PageOptions::adjustPens.
void ApplyJdxPens(const records::Image& drawing, graphics::PenTable& pens);

} // namespace plotengine
