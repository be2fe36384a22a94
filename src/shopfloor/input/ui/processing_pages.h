// The pages of the file-processing sheet that belong to one format each: the general facts of a
// file, a layered document's texts, plain text, the plotter files and raster files.
#pragma once

#include "platform/ui/form.h"
#include "records/image.h"
#include "shopfloor/input/converter_options.h"
#include "shopfloor/settings/settings.h"
#include "shopfloor/settings/working_values.h"

#include <QImage>

#include <array>
#include <functional>

class QLabel;
class QSpinBox;

namespace shopfloor {

class DwgLibraries;

/// The general facts of the drawing's file, and its preview.
class OrigGeneral final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit OrigGeneral(DwgLibraries& dwg);

    void SetFacts(const std::string& path, const std::string& type, const std::string& date,
                  const std::string& size);
    /// The preview of a layered document; a null picture for none.
    void SetDocumentPicture(QImage picture) { documentPicture_ = std::move(picture); }
    /// Draws the preview for a drawing of `format`.
    void DrawPreview(records::FileFormat format);

private:
    DwgLibraries& dwg_;
    std::string path_;
    QImage documentPicture_;
    QLabel* preview_;
    QLabel* type_;
    QLabel* date_;
    QLabel* size_;
    QLabel* file_;
};

/// The program that opens files of a type the program itself cannot process.
class OrigUnknown final : public platform::ui::Form {
    Q_OBJECT
public:
    OrigUnknown();

    void Show(const std::string& path);
    /// The program chosen for the type, as "Open with" left it; empty for none.
    [[nodiscard]] const std::string& Program() const { return program_; }
    /// Stores the choice in the program's profile.
    void OnOpenWith();

private:
    std::string path_;
    std::string program_;
    QLabel* programText_;
    QLabel* patternText_;
    QLabel* icon_;
};

/// The directory texts of a layered document, read only.
class CArchivePage final : public platform::ui::Form {
    Q_OBJECT
public:
    static constexpr std::size_t TextCount = 8;
    using Texts = std::array<std::string, TextCount>;

    CArchivePage();
    void Show(const Texts& texts);

private:
    std::array<QLabel*, TextCount> texts_{};
};

/// How plain-text files are set. It edits the program's current text settings.
class CAsciiPage final : public platform::ui::Form {
    Q_OBJECT
public:
    CAsciiPage(Settings& settings, InputValues& input);

    /// Reads the controls, stores the settings and hands them to the text rendering. Throws when
    /// the settings could not be stored.
    void OnOK();
    /// The page's values in the drawing's own form.
    [[nodiscard]] records::TextProcessing Packed() const;

private:
    void ChooseFont();
    void Rewrite(QLineEdit* edit, double& spacing, QSpinBox* spin);

    Settings& settings_;
    InputValues& input_;
    std::string faceName_;
    std::string fontSize_;
    std::string characterSpacing_;
    std::string lineSpacing_;
    std::string characterRotation_;
    std::string baselineRotation_;
    int fill_ = 0;
    double characterSpacingNumber_ = 1;
    double lineSpacingNumber_ = 1;
};

/// A page of a plotter file's decoder record, whose resolution becomes the program's current one
/// for files of its kind.
template <class Options>
class PlotterPage : public platform::ui::Form {
public:
    void Show(const Options& options)
    {
        record_ = options;
        Load();
    }
    /// Reads the controls; the record then holds them, and its resolution becomes the current one.
    void OnOK()
    {
        Store();
        current_ = record_.Resolution;
    }
    [[nodiscard]] const Options& Record() const { return record_; }

protected:
    PlotterPage(const platform::ui::Label& title, int& current) : Form(title), current_(current) {}

    Options record_;

private:
    int& current_;
};

/// The resolution and record framing of a CalComp file.
class CCalcompPage final : public PlotterPage<CalcompOptions> {
    Q_OBJECT
public:
    explicit CCalcompPage(InputValues& input);
};

/// The resolution of an HP-GL file.
class CHpglPage final : public PlotterPage<HpglOptions> {
    Q_OBJECT
public:
    explicit CHpglPage(InputValues& input);
};

/// What the decoder found in a CALS or TIFF file.
class CRasterInfoPage final : public platform::ui::Form {
    Q_OBJECT
public:
    CRasterInfoPage();
    /// Empty texts when the drawing is not open.
    void Show(const records::Image& drawing);

private:
    std::array<QLabel*, 5> texts_{};
};

/// A CGM file is converted as it is; the page names the file it becomes.
class CCgmPage final : public platform::ui::Form {
    Q_OBJECT
public:
    CCgmPage();
    void Show(const ConverterOptions* options);

private:
    QLabel* output_;
};

/// The three spellings of a resolution button group: 2032, 1016 and 400 steps to the inch.
[[nodiscard]] int ResolutionIndex(int resolution);

} // namespace shopfloor
