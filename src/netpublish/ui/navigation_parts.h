// What the files of the navigation dialog share: the roles of its items, its sizes and rights,
// the texts it shows dates and levels in, and the busy mark around a call of the service.
#pragma once

#include "netpublish/ui/navigation_dialog.h"

#include "netpublish/com_boundary.h"
#include "netpublish/help.h"
#include "netpublish/info_objects.h"
#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublish/service_values.h"
#include "netpublish/settings.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/details_dialogs.h"
#include "netpublish/ui/print_order.h"
#include "netpublishl/netpublishl.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace netpublish::ui {

namespace pui = platform::ui;
using qlnsclient::IQLNSContainer;
using qlnsclient::IQLNSDocument2;
using qlnsclient::IQLNSPage;
using qlnsclient::IQLNSSfDocument;

namespace navigation_parts {
/// What a list item carries: its node's identifier and kind.
constexpr int IdRole = Qt::UserRole + 1;
constexpr int KindRole = Qt::UserRole + 2;
constexpr int DocumentKind = 1;
constexpr int ContainerKind = 2;
/// Tree items: the node, and the mark of a placeholder that gives an unlisted container its
/// expansion mark.
constexpr int NodeRole = Qt::UserRole + 1;
constexpr int PlaceholderRole = Qt::UserRole + 2;

/// The rights that publishing into a container takes.
constexpr std::int32_t PublishRight = 0x1000;
/// The user's own row at the top of the tree.
constexpr int RootImage = 6;
/// The frame of a thumbnail, and the width of the columns that only an issue shows.
constexpr QSize ThumbnailFrame(110, 90);
constexpr int IssueColumnWidth = 140;
/// Only this many characters of a text go into the context.
constexpr std::size_t LongestText = LongestRecordText;

inline const char* const LevelIcons[] = {"level-vault",   "level-account", "level-client",
                                         "level-project", "level-issue",   "drawing",
                                         "level-user"};

inline std::string Cut(const std::string& text)
{
    return platform::Characters(text, 0, LongestText);
}

inline std::string Upper(std::string_view text)
{
    return pui::FromQt(pui::ToQt(text).toUpper());
}

/// The modification date as the list shows it: local time, month first.
inline QString ListDate(const Variant& date)
{
    const auto* value = date.GetIf<Variant::Date>();
    if (!value)
        return {};
    const auto utc = platform::FromOleDate(value->days);
    const auto time = utc ? platform::FromUtc(*utc) : std::nullopt;
    if (!time)
        return {};
    const platform::SystemTime local = platform::ToLocal(*time);
    const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return pui::ToQt(fmt::format("{:02}/{:02}/{:04} {:02}:{:02} {}", local.month, local.day,
                                 local.year, hour12, local.minute, local.hour < 12 ? "AM" : "PM"));
}

/// A new entry's time as the list shows it: month, day and the whole year, then the time of day
/// to the second.
inline QString EntryTime(const platform::SystemTime& local)
{
    return pui::ToQt(fmt::format("{:02}/{:02}/{:02} {:02}:{:02}:{:02}", local.month, local.day,
                                 local.year, local.hour, local.minute, local.second));
}

inline QString NowForList()
{
    return EntryTime(platform::ToLocal(platform::Now()));
}

inline QIcon LevelIcon(const Variant& typeText)
{
    return pui::LoadIcon(LevelIcons[static_cast<int>(ContainerTypeOf(TextOf(typeText)))]);
}

/// A picture of the service as an image; null when it cannot be read.
inline QImage ImageOf(qlnsclient::IQlnsPicture& picture)
{
    platform::Bytes bitmap;
    if (platform::Failed(picture.GetBitmap(&bitmap)))
        return {};
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bitmap.data()),
                       static_cast<int>(bitmap.size()), "BMP");
    return image;
}

} // namespace navigation_parts

using namespace navigation_parts;

class CNetPublishDlg::Busy {
public:
    explicit Busy(CNetPublishDlg& dialog) : dialog_(dialog)
    {
        dialog_.tree_->acceptClicks = false;
        dialog_.list_->acceptClicks = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Busy()
    {
        QApplication::restoreOverrideCursor();
        dialog_.tree_->acceptClicks = true;
        dialog_.list_->acceptClicks = true;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    CNetPublishDlg& dialog_;
};

} // namespace netpublish::ui
