#include "platform/ui/icons.h"

#include "platform/ui/label.h"

#include <QHash>

#include <mutex>

namespace platform::ui {

QIcon LoadIcon(std::string_view name)
{
    if (name.empty())
        return QIcon();
    // Each icon made from a file renders its pixmaps into the application's pixmap cache under a
    // key of its own: loaded afresh for every window, the same picture would fill the cache with
    // copies until the cache's limit, in a station that opens a progress window for every job.
    // One icon per name keeps one copy of each size. The icons outlive the application, whose
    // ending would otherwise find them destroyed after the window system is gone.
    static std::mutex guard;
    static auto& loaded = *new QHash<QString, QIcon>;
    const QString file = ":/icons/" + ToQt(name) + ".svg";
    const std::lock_guard lock(guard);
    auto found = loaded.find(file);
    if (found == loaded.end())
        found = loaded.insert(file, QIcon(file));
    return *found;
}

} // namespace platform::ui
