#include "shopfloor/input/ui/compression_dialog.h"

#include "graphics/drawing/drawing_file.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/messenger.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/format_names.h"
#include "uistrings/drawing_settings.h"

#include <QLabel>
#include <QSlider>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
using records::Image;

constexpr int LastFinePosition = 10;
constexpr int LastPosition = 20;
constexpr int HighestLevel = 100;
constexpr const char* CompressionKey = "FILE_PROCESSING/JUV/JUVCOMPRESSION";

} // namespace

int CompressionPosition(int level)
{
    level = std::clamp(level, 0, HighestLevel);
    return level <= LastFinePosition ? level : level / 10 + LastFinePosition;
}

int CompressionLevel(int position)
{
    position = std::clamp(position, 0, LastPosition);
    return position <= LastFinePosition ? position : position * 10 - HighestLevel;
}

CJuvCompressionDialog::CJuvCompressionDialog(Configuration& configuration, InputProcessor& input,
                                             Image& drawing, QWidget* owner)
    : FormDialog("Vector-Code Compression", owner),
      configuration_(configuration),
      input_(input),
      drawing_(drawing),
      position_(CompressionPosition(configuration.Values.Input.JuvCompression))
{
    setObjectName("compressionDialog");
    ui::Form& form = Fields();
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, LastPosition);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(1);
    auto* shown = new QLabel;
    const auto showLevel = [shown](int position) {
        shown->setText(QString::number(CompressionLevel(position)));
    };
    connect(slider, &QSlider::valueChanged, shown, showLevel);
    form.AddRow("level", "&Compression:", slider);
    form.AddRow("levelText", "Level:", shown);
    slider->setObjectName("level");
    form.Bind(
        [this, slider, showLevel] {
            slider->setValue(position_);
            showLevel(position_);
        },
        [this, slider] { position_ = slider->value(); });

    std::string format;
    // One that cannot be opened leaves the texts empty; the level can still be set.
    input.OpenQuietly(drawing);
    if (const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>()) {
        original_ = head->sourceName;
        format = jobs::GetFormatDisplayName(static_cast<records::FileFormat>(head->sourceFormat));
    } else {
        original_ = graphics::GetJuvHeaderTitle(drawing).value_or("");
    }
    form.AddValue("drawing", "Drawing:", drawing.FileName);
    form.AddValue("original", "Converted from:", original_);
    form.AddValue("originalFormat", "Its format:", format);
    QCheckBox* again = form.AddCheck("convertAgain", "Convert the drawing &again", convertAgain_);
    form.EnableWhen(again, [this] { return !original_.empty(); });
    OnApply([this] { OnOK(); });
}

void CJuvCompressionDialog::OnOK()
{
    if (convertAgain_)
        ConvertAgain();
    const int level = CompressionLevel(position_);
    configuration_.Values.Input.JuvCompression = level;
    if (!configuration_.Tree.SetSettingInt(CompressionKey, level))
        throw platform::Error(msg::CompressionNotStored());
    configuration_.Tree.Save();
}

void CJuvCompressionDialog::ConvertAgain()
{
    const std::string converted = drawing_.FileName;
    const records::FileFormat format = drawing_.FileFormat;
    drawing_.Close();
    drawing_.FileName = original_;
    try {
        input_.DetectImageFile(drawing_);
        using enum records::FileFormat;
        if (drawing_.FileFormat == None || drawing_.FileFormat == Unknown)
            throw platform::Error("It is missing, or of a kind that cannot be converted.");
        graphics::OpenDrawing(drawing_, input_.OpenOptionsFor(drawing_));
        return;
    } catch (const platform::Error& failure) {
        drawing_.Close();
        drawing_.FileName = converted;
        drawing_.FileFormat = format;
        platform::Tell(msg::CannotReopenOriginal(original_, failure.what()));
    }
    try {
        input_.DetectImageFile(drawing_);
        graphics::OpenDrawing(drawing_, input_.OpenOptionsFor(drawing_));
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
    }
}

} // namespace shopfloor
