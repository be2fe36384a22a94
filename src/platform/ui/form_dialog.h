// Dialogs made of forms: one form with OK and Cancel, or a sheet of pages. See docs/windows.md.
#pragma once

#include "platform/ui/form.h"
#include "platform/ui/label.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QTabWidget;

namespace platform::ui {

/// What FormDialog and Sheet share. OK checks every form, stores them all, then runs the apply
/// action; Cancel stores nothing.
class DialogBase : public QDialog {
    Q_OBJECT
public:
    /// Shows the dialog modally; true for OK. False at once when there is no operator to ask.
    bool Run();

    /// Runs after the values were stored. If it throws, the operator is told and the dialog stays.
    void OnApply(std::function<void()> action);
    /// A further button beside OK and Cancel.
    QPushButton* AddButton(const char* name, const Label& text, std::function<void()> onClick);
    /// A picture beside the controls; nothing for a null one.
    void SetPicture(const QPixmap& picture);

    void accept() override;

protected:
    DialogBase(const Label& title, QWidget* parent);

    bool Apply();
    virtual void Reveal(Form&) {}
    /// A form for which this is false is neither checked nor stored.
    virtual bool TakesPart(const Form&) const { return true; }

    QHBoxLayout* body_;
    QDialogButtonBox* buttons_;
    std::vector<QPointer<Form>> forms_;

private:
    std::function<void()> onApply_;
};

class FormDialog : public DialogBase {
    Q_OBJECT
public:
    explicit FormDialog(const Label& title, QWidget* parent = nullptr);

    Form& Fields() { return *forms_.front(); }
};

class Sheet : public DialogBase {
    Q_OBJECT
public:
    enum class Style { OkCancel, OkCancelApply };

    explicit Sheet(const Label& title, QWidget* parent = nullptr,
                   Style style = Style::OkCancelApply);
    ~Sheet() override;

    Form& AddPage(const Label& title);
    void AddPage(std::unique_ptr<Form> page) { Attach(*page.release()); }
    /// Adds a page that stays the caller's: a member of a sheet class, or a page that the main
    /// program lends to a plug-in's sheet.
    void AddPage(Form& page);
    /// Takes a page out of the sheet; a borrowed page stays the caller's, any other is deleted.
    void RemovePage(Form& page);
    [[nodiscard]] int PageCount() const;
    [[nodiscard]] Form* Page(int index) const;
    [[nodiscard]] int CurrentPage() const;
    void ShowPage(int index);

signals:
    void PageShown(int index);

private:
    void Attach(Form& page);
    void Reveal(Form& page) override;

    QTabWidget* tabs_;
    QPushButton* apply_ = nullptr;
    std::vector<QPointer<Form>> borrowed_;
};

/// While it lives, a FormDialog or Sheet that opens over `owner` shows `note` above its controls,
/// and shows the controls named in `unused` disabled: for a dialog that a plug-in makes, whose
/// caller has no other way to say whose settings it shows and which of them do nothing there.
class ScopedDialogNote {
public:
    ScopedDialogNote(QWidget& owner, const QString& note, const QStringList& unused = {});
    ScopedDialogNote(const ScopedDialogNote&) = delete;
    ScopedDialogNote& operator=(const ScopedDialogNote&) = delete;
    ~ScopedDialogNote();

private:
    QPointer<QWidget> owner_;
};

} // namespace platform::ui
