#include "controls/reportwriter/report_writer_object.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/ui/file_prompts.h"
#include "uistrings/report_writer.h"

namespace controls::reportwriter {

std::string ArgumentText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString().toStdString();
}

ReportWriterObject::ReportWriterObject() : control_(this) {}

void ReportWriterObject::Host(std::function<QUrl()> pageUrl, QWidget* owner)
{
    pageUrl_ = std::move(pageUrl);
    owner_ = owner;
}

bool ReportWriterObject::Allowed() const
{
    if (pageUrl_ && pageUrl_().isLocalFile())
        return true;
    platform::Tell(msg::ReportPageRefused);
    return false;
}

template <class Result>
Result ReportWriterObject::Guarded(Result failed, const std::function<Result()>& body)
{
    if (!Allowed())
        return failed;
    try {
        return body();
    } catch (const platform::Error& error) {
        platform::Tell(error.GetMessage());
        return failed;
    }
}

void ReportWriterObject::Guarded(const std::function<void()>& body)
{
    Guarded<bool>(false, [&] {
        body();
        return true;
    });
}

QString ReportWriterObject::ReportFolderUrl()
{
    return Guarded<QString>({}, [this] {
        return QUrl::fromLocalFile(QString::fromStdString(control_.ReportFolder()) + "/")
            .toString();
    });
}

int ReportWriterObject::SaveData(const QVariant&, const QVariant&)
{
    return Guarded<int>(0, [this] { return static_cast<int>(control_.SaveData()); });
}

QString ReportWriterObject::ExportFailure()
{
    return Guarded<QString>({},
                            [this] { return QString::fromStdString(control_.ExportFailure()); });
}

void ReportWriterObject::SetData(const QVariant& text, const QVariant&)
{
    Guarded([&] { control_.SetData(ArgumentText(text)); });
}

void ReportWriterObject::SetDB(const QVariant& name)
{
    Guarded([&] { control_.SetDB(ArgumentText(name)); });
}

void ReportWriterObject::SetFileNames(const QVariant&)
{
    (void)Allowed();
}

void ReportWriterObject::SetSelectLength(const QVariant&)
{
    Guarded([&] { control_.SetSelectLength(); });
}

void ReportWriterObject::SetSelect(const QVariant& item, const QVariant&)
{
    Guarded([&] { control_.SetSelect(ArgumentText(item)); });
}

void ReportWriterObject::SetWhere(const QVariant& field, const QVariant& op, const QVariant& value,
                                  const QVariant&)
{
    Guarded([&] { control_.SetWhere(ArgumentText(field), ArgumentText(op), ArgumentText(value)); });
}

void ReportWriterObject::SetTable(const QVariant& table)
{
    Guarded([&] { control_.SetTable(ArgumentText(table)); });
}

void ReportWriterObject::SaveQuery(const QVariant& name)
{
    Guarded([&] { control_.SaveQuery(ArgumentText(name)); });
}

void ReportWriterObject::MRUQuery(const QVariant& name, const QVariant& index)
{
    Guarded([&] { control_.MRUQuery(ArgumentText(name), static_cast<qint16>(index.toInt())); });
}

void ReportWriterObject::MRUDB(const QVariant& name, const QVariant& index)
{
    Guarded([&] { control_.MRUDB(ArgumentText(name), static_cast<qint16>(index.toInt())); });
}

void ReportWriterObject::SaveAsQuery()
{
    Guarded([&] { control_.SaveAsQuery(); });
}

void ReportWriterObject::SaveAsData()
{
    Guarded([&] { control_.SaveAsData(); });
}

QString ReportWriterObject::LastSaved()
{
    return Guarded<QString>({}, [this] { return QString::fromStdString(control_.LastSaved()); });
}

bool ReportWriterObject::TouchFile(const QVariant& name)
{
    return Guarded<bool>(false, [&] { return control_.TouchFile(ArgumentText(name)); });
}

bool ReportWriterObject::SelectQuery()
{
    return Guarded<bool>(false, [&] { return control_.SelectQuery(); });
}

bool ReportWriterObject::SelectDB()
{
    return Guarded<bool>(false, [&] { return control_.SelectDB(); });
}

bool ReportWriterObject::SelectCompanyDB()
{
    return Guarded<bool>(false, [&] { return control_.SelectCompanyDB(); });
}

bool ReportWriterObject::SelectProjectDB()
{
    return Guarded<bool>(false, [&] { return control_.SelectProjectDB(); });
}

bool ReportWriterObject::OnWeekly()
{
    return Guarded<bool>(false, [&] { return control_.OnWeekly(); });
}

bool ReportWriterObject::DateCondition()
{
    return Guarded<bool>(false, [&] { return control_.DateCondition(); });
}

void ReportWriterObject::AboutBox()
{
    if (Allowed())
        platform::Tell(platform::Message{0, "ReportWriter Control, version 1.0"},
                       platform::Icon::Information);
}

void ReportWriterObject::Clicked()
{
    // The operator's own click: only a local page could have set what it exports.
    control_.Click();
    emit Click();
}

std::optional<std::string> ReportWriterObject::SaveFile(std::string_view filter,
                                                        std::string_view initialPath)
{
    // A name typed without an extension takes that of the first kind, "Query Files (*.qry)|*.qry|
    // ...", as in the station's other save boxes, so that the open box lists the file.
    const std::size_t first = filter.find('|');
    const std::string_view pattern =
        first == std::string_view::npos
            ? std::string_view()
            : filter.substr(first + 1, filter.find_first_of("|;", first + 1) - first - 1);
    const bool plain = pattern.starts_with("*.") && pattern.find('*', 1) == std::string_view::npos;
    return platform::ui::PromptSaveFile(
        owner_, {.filter = platform::ui::ToQt(filter),
                 .start = std::string(initialPath),
                 .defaultExtension = plain ? std::string(pattern.substr(2)) : std::string()});
}

std::optional<std::string> ReportWriterObject::OpenFile(std::string_view filter)
{
    return platform::ui::PromptOpenFile(owner_, {.filter = platform::ui::ToQt(filter)});
}

} // namespace controls::reportwriter
