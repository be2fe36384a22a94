#include "plugins/sheets/collate_page.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>

namespace plugins {
namespace {

constexpr int Sheets = 3;
constexpr int Sets = 2;

/// One or two sets of three sheets, in the order in which they come out.
QPixmap OrderPicture(int sets, bool collated, bool reversed, const QWidget& on)
{
    const int unit = on.fontMetrics().height();
    const QSize sheet(unit * 3 / 2, unit * 2);
    const int pitch = sheet.width() + unit / 4;
    const int groupSize = collated ? Sheets : Sets;

    QPixmap picture(QSize(Sets * Sheets * pitch + Sheets * unit, sheet.height() + 2) *
                    on.devicePixelRatio());
    picture.setDevicePixelRatio(on.devicePixelRatio());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(on.palette().color(QPalette::Text));
    painter.setBrush(on.palette().base());
    for (int place = 0; place < sets * Sheets; ++place) {
        const int index = collated ? place % Sheets : place / Sets;
        const QRect box({place * pitch + place / groupSize * unit, 0}, sheet);
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter,
                         QString::number(reversed ? Sheets - index : index + 1));
    }
    return picture;
}

} // namespace

CCollatePage::CCollatePage(records::PrinterOptions& options) : Form("Collation")
{
    AddCollationRows(*this, options, [] { return true; });
}

void AddCollationRows(platform::ui::Form& form, records::PrinterOptions& options,
                      std::function<bool()> severalSets)
{
    form.BeginGroup("Sort");
    auto* collation =
        form.AddRadios("collation", {}, options.DigitalCollation, {{"By &sheet"}, {"By s&et"}});
    form.BeginGroup("Order");
    auto* order = form.AddRadios("order", {}, options.ReverseCollation,
                                 {{"&First sheet first"}, {"&Last sheet first"}});
    form.EndGroup();

    auto* picture = new QLabel;
    form.AddRow("orderPicture", {}, picture);
    const auto draw = [=, &form] {
        const int sets = severalSets() ? Sets : 1;
        picture->setPixmap(OrderPicture(sets, sets == 1 || collation->checkedId() == 1,
                                        order->checkedId() == 1, form));
    };
    QObject::connect(&form, &platform::ui::Form::Changed, picture, draw);
    draw();
}

} // namespace plugins
