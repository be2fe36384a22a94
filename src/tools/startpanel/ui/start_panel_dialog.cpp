#include "tools/startpanel/ui/start_panel_dialog.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "tools/startpanel/browse_program.h"
#include "uistrings/startpanel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <filesystem>

namespace startpanel {
namespace {

constexpr QSize ButtonSize(132, 58);
constexpr QPoint OkCorner(223, 399);
constexpr QPoint CancelCorner(357, 399);
/// The buttons answer a little less than their pictures.
constexpr QSize ButtonArea(121, 43);
constexpr int CaptionBand = 120;
constexpr int CaptionTop = 409;
constexpr int CaptionHeight = 32;
constexpr QPoint TitleCorner(40, 40);
constexpr QRect ListPlace(40, 100, 260, 32);
constexpr std::uint16_t BitmapMark = 0x4D42; // "BM"
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t CoreHeaderSize = 12;

struct PictureFile {
    const char* name;
    const uistrings::Text<0>& failure;
};
const PictureFile PictureFiles[] = {{"main.bmp", msg::PanelNoBackground},
                                    {"ok_off.bmp", msg::PanelNoOkOff},
                                    {"ok_on.bmp", msg::PanelNoOkOn},
                                    {"cancel_off.bmp", msg::PanelNoCancelOff},
                                    {"cancel_on.bmp", msg::PanelNoCancelOn}};

void Say(const platform::Message& text, platform::Icon icon = platform::Icon::None,
         const std::string& caption = {})
{
    platform::Show(
        {.message = text, .buttons = platform::Buttons::Ok, .icon = icon, .caption = caption});
}

std::int32_t Signed32(const platform::Bytes& bytes, std::size_t at)
{
    return std::int32_t(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                        std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

std::int16_t Signed16(const platform::Bytes& bytes, std::size_t at)
{
    return std::int16_t(bytes[at] | bytes[at + 1] << 8);
}

/// The picture that the panel's "files" has, else the panel's own.
std::string PictureFile(const std::string& files, const char* name)
{
    const std::string own = platform::JoinPath(files, name);
    if (platform::FileExists(own))
        return own;
    return platform::InstallFolder() + "/data/startpanel/" + name;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::optional<QImage> LoadDib(const std::string& path)
{
    const platform::Bytes bytes =
        platform::Guarded(platform::Bytes(), [&] { return platform::ReadFile(path); });
    if (bytes.size() < FileHeaderSize + CoreHeaderSize || (bytes[0] | bytes[1] << 8) != BitmapMark)
        return std::nullopt;
    // Width and height of an information header, or of the short core header.
    const std::size_t header = FileHeaderSize;
    const bool core = Signed32(bytes, header) == int(CoreHeaderSize);
    const int width = core ? Signed16(bytes, header + 4) : Signed32(bytes, header + 4);
    const int height = core ? Signed16(bytes, header + 6) : Signed32(bytes, header + 8);
    if (width < 0 || height < 0) {
        Say(msg::PanelDibTooLarge, platform::Icon::Information);
        return std::nullopt;
    }
    QImage picture;
    if (!picture.loadFromData(bytes.data(), int(bytes.size()), "BMP")) {
        Say(msg::PanelDibNotLoaded, platform::Icon::Information);
        return std::nullopt;
    }
    return picture;
}

QRect StartPanelDialog::OkArea()
{
    return {OkCorner, ButtonArea};
}

QRect StartPanelDialog::CancelArea()
{
    return {CancelCorner, ButtonArea};
}

StartPanelDialog::StartPanelDialog(const std::string& programFolder, QWidget* parent)
    : QDialog(parent),
      files_(FilesFolder(programFolder)),
      settings_(PanelSettings::Read(std::filesystem::current_path().string())),
      list_(new QComboBox(this))
{
    setObjectName("startPanel");
    for (int index = 0; index < PictureCount; ++index) {
        pictures_[index] = LoadDib(PictureFile(files_, PictureFiles[index].name));
        if (!pictures_[index])
            Say(PictureFiles[index].failure);
    }
    titleFont_ = QFont("Times New Roman");
    titleFont_.setPixelSize(36);
    captionFont_ = QFont("Times New Roman");
    captionFont_.setPixelSize(24);

    setWindowTitle(Q(settings_.applicationTitle));
    const QSize size = pictures_[Background] ? pictures_[Background]->size()
                                             : QSize(CancelCorner.x() + ButtonSize.width() + 40,
                                                     OkCorner.y() + ButtonSize.height() + 20);
    setFixedSize(size);
    setMouseTracking(true);

    list_->setObjectName("languages");
    list_->setAccessibleName("Language");
    list_->setFont(captionFont_);
    list_->setGeometry(ListPlace);
    for (const int index : settings_.shown)
        list_->addItem(Q(settings_.languages[index].name));

    const std::size_t first = FirstSelection(settings_.shown, DesktopLanguage());
    if (!settings_.shown.empty()) {
        list_->setCurrentIndex(int(first));
        language_ = settings_.shown[first];
    }
    connect(list_, &QComboBox::currentIndexChanged, this, &StartPanelDialog::Choose);
}

void StartPanelDialog::Choose(int entry)
{
    if (entry >= 0 && std::size_t(entry) < settings_.shown.size())
        language_ = settings_.shown[std::size_t(entry)];
    update();
}

void StartPanelDialog::accept()
{
    if (const auto failure = StartBrowseProgram(files_, CodeOfLanguage(language_)))
        Say(*failure, platform::Icon::None, settings_.applicationTitle);
    QDialog::accept();
}

void StartPanelDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (pictures_[Background])
        painter.drawImage(0, 0, *pictures_[Background]);
    else
        painter.fillRect(rect(), Qt::black);
    const auto button = [&](Picture picture, QPoint corner) {
        if (pictures_[picture])
            painter.drawImage(corner, *pictures_[picture], QRect({}, ButtonSize));
    };
    button(overOk_ ? OkOn : OkOff, OkCorner);
    button(overCancel_ ? CancelOn : CancelOff, CancelCorner);

    const LanguageTexts& texts = settings_.languages[std::size_t(language_)];
    painter.setFont(captionFont_);
    painter.setPen(Qt::white);
    painter.drawText(QRect(OkCorner.x(), CaptionTop, CaptionBand, CaptionHeight),
                     Qt::AlignHCenter | Qt::AlignTop, Q(texts.ok));
    painter.drawText(QRect(CancelCorner.x(), CaptionTop, CaptionBand, CaptionHeight),
                     Qt::AlignHCenter | Qt::AlignTop, Q(texts.cancel));

    painter.setFont(titleFont_);
    const QString title = Q(texts.title);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect place(
        TitleCorner, QSize(metrics.horizontalAdvance(title) + metrics.descent(), metrics.height()));
    painter.fillRect(place, Qt::black);
    painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, title);
}

void StartPanelDialog::SetHover(bool overOk, bool overCancel)
{
    if (overOk == overOk_ && overCancel == overCancel_)
        return;
    overOk_ = overOk;
    overCancel_ = overCancel;
    if (overOk || overCancel)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void StartPanelDialog::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    SetHover(OkArea().contains(at), CancelArea().contains(at));
}

void StartPanelDialog::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    if (OkArea().contains(at))
        accept();
    else if (CancelArea().contains(at))
        reject();
}

void StartPanelDialog::keyPressEvent(QKeyEvent* event)
{
    // The panel's OK is its hidden default button: Enter starts, Escape ends.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return accept();
    QDialog::keyPressEvent(event);
}

} // namespace startpanel
