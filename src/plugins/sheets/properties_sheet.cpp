#include "plugins/sheets/properties_sheet.h"

#include "platform/paths.h"

#include <QPainter>
#include <QPixmap>

namespace plugins {

namespace ui = platform::ui;

PropertiesSheet::PropertiesSheet(const ui::Label& title, QWidget* parent,
                                 records::PrinterOptions& options, const char* picture,
                                 QSize pictureWindow)
    : Sheet(title, parent), options_(options)
{
    if (picture != nullptr)
        SetPicture(LoadModelPicture(picture, pictureWindow));
    connect(this, &Sheet::PageShown, this, [this](int index) {
        if (index >= 0 && index < std::ssize(forms_))
            shown_.insert(forms_[index]);
    });
}

bool PropertiesSheet::Show(ui::Form* extraPage, std::function<void()> applied)
{
    if (extraPage != nullptr)
        AddPage(*extraPage);
    OnApply([this, applied = std::move(applied)] {
        options_.Accepted = true;
        if (applied)
            applied();
    });
    options_.Accepted = false;
    return Run();
}

QPixmap LoadModelPicture(const std::string& path, QSize window)
{
    QPixmap shown(window);
    shown.fill(Qt::transparent);
    const QImage picture(ui::ToQt(platform::ResolvePath(path)));
    if (!picture.isNull()) {
        QPainter painter(&shown);
        painter.drawImage(0, 0, picture);
    }
    return shown;
}

} // namespace plugins
