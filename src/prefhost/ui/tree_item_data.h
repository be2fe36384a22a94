// What the editor keeps for each key that it shows, and how it words the key's value.
#pragma once

#include "prefhost/key_value.h"
#include "prefhost/ui/resource_library.h"

#include <QDate>
#include <QTime>

namespace prefhost {

struct CTreeItemData {
    bool changed = false;
    CKeyValue key; ///< a working copy, which reaches the tree only on OK
    QString name;
    QString description;
    ResourceLibrary library;
    std::int32_t view = VIEW_ALWAYS; ///< the strictest of the key and its ancestors
};

/// Stands for the value of a list.
inline constexpr const char* ListValueText = "...";

QString GetValueText(const CTreeItemData& item);
QString BoolText(bool value);

QDate ToDate(const TimeDateFields& date);
QTime ToTime(const TimeDateFields& time);
/// The user's forms, with the whole year and with seconds.
QString DateFormat();
QString TimeFormat();

} // namespace prefhost
