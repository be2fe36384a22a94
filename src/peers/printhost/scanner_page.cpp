#include "peers/printhost/scanner_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace peers {
namespace {

using plotengine::ScanText;

/// A sheet of 36 by 48 inches at 400 dpi.
constexpr QSize PreviewSize(900, 1200);

constexpr std::pair<ScanText, const char*> Rows[] = {
    {ScanText::Status, "Status"},
    {ScanText::FileName, "File"},
    {ScanText::Format, "Format"},
    {ScanText::Resolution, "Resolution"},
    {ScanText::Width, "Width"},
    {ScanText::Length, "Length"},
    {ScanText::MeasuredWidth, "Measured width"},
    {ScanText::AutomaticLength, "Automatic length"},
    {ScanText::FileSize, "File size"},
    {ScanText::Compression, "Compressed to"}};

} // namespace

ScannerPage::ScannerPage(const EngineLibrary& engine) : engine_(engine), preview_(new QLabel)
{
    auto* form = new QFormLayout;
    for (const auto& [text, caption] : Rows) {
        auto* label = new QLabel;
        label->setObjectName(caption);
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(fontMetrics().averageCharWidth() * 34);
        form->addRow(QString(caption) + ':', label);
        texts_.emplace_back(text, label);
    }
    preview_->setObjectName("preview");
    preview_->setFixedSize(PreviewSize);
    auto* scroller = new QScrollArea;
    scroller->setWidget(preview_);

    auto* row = new QHBoxLayout(this);
    row->addLayout(form);
    row->addWidget(scroller, 1);
}

void ScannerPage::Refresh()
{
    QPixmap picture(PreviewSize);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const plotengine::ScannerStatusTable* status = engine_.ScannerRefresh(0, 0, 0, &painter);
    painter.end();
    preview_->setPixmap(picture);
    for (const auto& [text, label] : texts_)
        label->setText(fontMetrics().elidedText(status->texts[static_cast<std::size_t>(text)],
                                                Qt::ElideLeft, label->width()));
}

} // namespace peers
