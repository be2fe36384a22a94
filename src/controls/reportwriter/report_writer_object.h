// The report control as a page's script sees it: its methods by name, each refused unless the
// page is a local file.
#pragma once

#include "controls/reportwriter/report_control.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace controls::reportwriter {

class ReportWriterObject final : public QObject, private FilePrompts {
    Q_OBJECT
public:
    ReportWriterObject();

    void Host(std::function<QUrl()> pageUrl, QWidget* owner);
    [[nodiscard]] ReportControl& Control() { return control_; }

    Q_INVOKABLE int SaveData(const QVariant& text, const QVariant& size);
    Q_INVOKABLE void SetData(const QVariant& text, const QVariant& size);
    Q_INVOKABLE void SetDB(const QVariant& name);
    Q_INVOKABLE void SetFileNames(const QVariant& names);
    Q_INVOKABLE void SetSelectLength(const QVariant& length);
    Q_INVOKABLE void SetSelect(const QVariant& item, const QVariant& index);
    Q_INVOKABLE void SetWhere(const QVariant& field, const QVariant& op, const QVariant& value,
                              const QVariant& unused);
    Q_INVOKABLE void SetTable(const QVariant& table);
    Q_INVOKABLE void SaveQuery(const QVariant& name);
    Q_INVOKABLE void MRUQuery(const QVariant& name, const QVariant& index);
    Q_INVOKABLE void MRUDB(const QVariant& name, const QVariant& index);
    Q_INVOKABLE void SaveAsQuery();
    Q_INVOKABLE void SaveAsData();
    Q_INVOKABLE bool TouchFile(const QVariant& name);
    Q_INVOKABLE bool SelectQuery();
    Q_INVOKABLE bool SelectDB();
    Q_INVOKABLE bool SelectCompanyDB();
    Q_INVOKABLE bool SelectProjectDB();
    Q_INVOKABLE bool OnWeekly();
    Q_INVOKABLE bool DateCondition();
    Q_INVOKABLE void AboutBox();
    /// Why the last SaveData wrote nothing (the text it told); empty when it wrote its files.
    Q_INVOKABLE QString ExportFailure();
    /// The file that the last SaveAsQuery or SaveAsData wrote; empty when it wrote none.
    Q_INVOKABLE QString LastSaved();
    /// Where the control writes: a file URL ending in a slash, for the page to read its files.
    Q_INVOKABLE QString ReportFolderUrl();

    /// The operator clicked the control's button: the export runs when the page has set data, and
    /// then the container hears of the click.
    void Clicked();

signals:
    /// The stock Click event.
    void Click();

private:
    std::optional<std::string> SaveFile(std::string_view filter,
                                        std::string_view initialPath) override;
    std::optional<std::string> OpenFile(std::string_view filter) override;

    /// Whether the calling page may use the control; tells it when not.
    [[nodiscard]] bool Allowed() const;
    /// Runs a method; a failure is told, and gives `failed`.
    template <class Result>
    Result Guarded(Result failed, const std::function<Result()>& body);
    void Guarded(const std::function<void()>& body);

    ReportControl control_;
    std::function<QUrl()> pageUrl_;
    QPointer<QWidget> owner_;
};

/// The text of a page's argument: a string as it stands, anything else in its string form.
[[nodiscard]] std::string ArgumentText(const QVariant& value);

} // namespace controls::reportwriter
