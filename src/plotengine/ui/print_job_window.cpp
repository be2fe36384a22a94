#include "plotengine/ui/print_job_window.h"

#include "platform/paths.h"
#include "platform/ui/modal.h"
#include "plotengine/ui/stack_gauge.h"
#include "records/media.h"
#include "uistrings/common.h"
#include "uistrings/input.h"
#include "uistrings/output_sheets.h"
#include "uistrings/print_progress.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace plotengine {
namespace {

using platform::ui::Label;

struct LineNames {
    const char* object;
    uistrings::Text<0> label;
};

/// In the order of the slots.
constexpr LineNames Lines[] = {
    {"file", msg::ProgressFile},       {"job", msg::ProgressJob},
    {"output", msg::ProgressOutput},   {"mode", msg::ProgressMode},
    {"media", msg::ProgressMedia},     {"roll", msg::ProgressRoll},
    {"copies", msg::ProgressCopies},   {"width", msg::ProgressWidth},
    {"length", msg::ProgressLength},   {"sets", msg::ProgressSets},
    {"sheets", msg::ProgressSheets},   {"started", msg::ProgressStartTime},
    {"elapsed", msg::ProgressElapsed}, {"remaining", msg::ProgressRemaining},
    {"time", msg::ProgressCurrentTime}};

Label ModeName(int mode)
{
    constexpr int HighestCode = 999;
    switch (mode) {
    case 0: return msg::StageRasterising;
    case 1: return msg::StageSwapping;
    case 2: return msg::StageSending;
    case 3: return msg::StageWaiting;
    case 4: return msg::BatchPlotTitle;
    case -2: return msg::StagePaused;
    case -1: return msg::StageIdle;
    default: return mode > HighestCode ? fmt::format("Scanning {} bytes", mode) : "...";
    }
}

QLabel* Heading(const Label& text)
{
    auto* heading = new QLabel(text);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading->setFont(font);
    return heading;
}

} // namespace

CPrintJob::CPrintJob(QWidget* owner, const std::string& pictureFolder)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    using enum Slot;
    setObjectName("printJob");
    setWindowTitle("Printing Job...");
    if (!pictureFolder.empty())
        background_.load(
            Label(platform::ResolvePath(platform::JoinPath(pictureFolder, "BORDER.BMP"))));

    palette_.HookWindow(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Heading(msg::PrintStatusHeading), 0, 0);
    grid->addLayout(MakeLines({Output, Mode, Media, Roll, Copies, Width, Length, Sets, Sheets,
                               StartTime, ElapsedTime, RemainingTime, CurrentTime}),
                    1, 0);
    grid->setColumnMinimumWidth(0, fontMetrics().averageCharWidth() * 34);
    int column = 1;
    for (const auto& caption : {msg::GaugeSets, msg::GaugeSheets, msg::GaugeTime}) {
        CStackGauge* gauge = gauges_[column - 1] = new CStackGauge;
        gauge->setObjectName(QString("gauge%1").arg(column));
        gauge->setAccessibleName(Label(caption));
        grid->addWidget(Heading(caption), 0, column, Qt::AlignHCenter);
        grid->addWidget(gauge, 1, column++);
    }
    grid->addLayout(MakeLines({Job, File}), 2, 0, 1, column);
    grid->addLayout(MakeButtons(), 3, 0, 1, column);

    SetModeAndType(0);
    SetSlot(File, msg::PreparingToPrint);
    SetSlot(Media, records::LoadMediaTypeName(records::Media::Bond));
    SetSlot(Roll, fmt::format("{} 1", msg::RollSource.wording));
    for (const Slot slot : {Copies, Sets, Sheets})
        SetSlot(slot, "0");
    for (const Slot slot : {Width, Length})
        SetSlot(slot, "0.0in");
}

QLayout* CPrintJob::MakeLines(std::initializer_list<Slot> lines)
{
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    for (const Slot slot : lines) {
        const LineNames& names = Lines[static_cast<std::size_t>(slot)];
        QLabel* line = Line(slot) = new QLabel;
        line->setObjectName(names.object);
        line->setTextFormat(Qt::PlainText);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        form->addRow(Label(names.label) + ':', line);
    }
    return form;
}

QLayout* CPrintJob::MakeButtons()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    const auto add = [&](const char* name, const Label& text, auto action) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    add("cancel", msg::CancelButton, &CPrintJob::RequestCancel);
    add("pause", msg::PausePrintingButton, &CPrintJob::RequestPause);
    add("pauseAfterSet", msg::PauseAfterSetButton, [this] {
        pauseAfterSet_ = true;
        setWindowTitle(Label(msg::PausingAfterSet));
    });
    // The window appears by itself: a key meant for another one must not cancel the job.
    setFocus();
    return row;
}

void CPrintJob::SetSlot(Slot slot, const Label& text)
{
    QLabel* line = Line(slot);
    const bool path = slot == Slot::File || slot == Slot::Job;
    line->setText(path && isVisible()
                      ? line->fontMetrics().elidedText(text, Qt::ElideMiddle, line->width())
                      : QString(text));
}

void CPrintJob::SetModeAndType(int mode, records::Destination output)
{
    SetSlot(Slot::Mode, ModeName(mode));
    SetSlot(Slot::Output, LoadPlotterTypeName(output));
}

void CPrintJob::UpdateGauges(Levels sets, Levels sheets, Levels time)
{
    gauges_[0]->SetCaptions(QString::number(sets.left), QString::number(sets.right));
    gauges_[1]->SetCaptions(QString::number(sheets.left), QString::number(sheets.right));
    gauges_[2]->SetCaptions(Line(Slot::RemainingTime)->text(), Line(Slot::ElapsedTime)->text());
    gauges_[0]->SetLevels(sets.left, sets.right);
    gauges_[1]->SetLevels(sheets.left, sheets.right);
    gauges_[2]->SetLevels(time.left, time.right);
}

void CPrintJob::RequestCancel()
{
    cancel_ = true;
    emit StopRequested();
}

void CPrintJob::RequestPause()
{
    pause_ = true;
    emit StopRequested();
}

void CPrintJob::closeEvent(QCloseEvent* event)
{
    event->ignore();
    RequestCancel();
}

void CPrintJob::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect inside = platform::ui::FitOnScreen(geometry());
    if (inside != geometry())
        setGeometry(inside);
}

void CPrintJob::paintEvent(QPaintEvent*)
{
    if (!background_.isNull())
        QPainter(this).drawPixmap(rect(), background_);
}

} // namespace plotengine
