// A page of labelled controls, each bound to the value that it edits. See docs/windows.md.
#pragma once

#include "platform/ui/bound.h"
#include "platform/ui/label.h"
#include "platform/ui/length_edit.h"
#include "platform/ui/path_edit.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace platform::ui {

/// One entry of a list or a group of radio buttons. Without a value it stands for its position.
struct Choice {
    Choice(Label text) : text(std::move(text)) {}
    template <typename Value>
    Choice(Label text, Value value) : text(std::move(text)), value(static_cast<int>(value))
    {}

    Label text;
    std::optional<int> value;
};
using Choices = std::vector<Choice>;

/// How a length is stored, and how it is shown.
struct LengthFormat {
    LengthUnit shownIn = LengthUnit::Inches;
    /// Stored units to the inch: 400 for device dots, 1 for inches, 25.4 for millimetres.
    double perInch = 400;
    /// Round to a whole number of stored units, as an integer variable needs.
    bool whole = true;
};

/// Every Add function appends a row, gives the control its object name, ties the label and its
/// mnemonic ("&Copies:") to it, shows the value and returns the control, which the form owns. The
/// values themselves change only in Store.
class Form : public QWidget {
    Q_OBJECT
public:
    /// `title` names the form's tab in a Sheet.
    explicit Form(const Label& title = {}, QWidget* parent = nullptr);
    ~Form() override;

    /// A `maxLength` of 0 sets no limit.
    QLineEdit* AddText(const char* name, const Label& label, Bound<std::string> value,
                       int maxLength = 0);
    QLineEdit* AddPassword(const char* name, const Label& label, Bound<std::string> value,
                           int maxLength = 0);
    QPlainTextEdit* AddLines(const char* name, const Label& label, Bound<std::string> value);
    QSpinBox* AddNumber(const char* name, const Label& label, Bound<int> value, int minimum,
                        int maximum);
    QDoubleSpinBox* AddReal(const char* name, const Label& label, Bound<double> value,
                            double minimum, double maximum, int decimals = 2);
    LengthEdit* AddLength(const char* name, const Label& label, Bound<double> value,
                          LengthFormat format);
    QCheckBox* AddCheck(const char* name, const Label& label, Bound<bool> value);
    /// A value that no choice stands for selects nothing and is kept. Each item's data is its
    /// value.
    QComboBox* AddChoice(const char* name, const Label& label, Bound<int> value,
                         const Choices& choices);
    /// Each button's id is its value, and its object name `name` followed by its position.
    QButtonGroup* AddRadios(const char* name, const Label& label, Bound<int> value,
                            const Choices& choices);
    /// A path longer than `maxBytes` (when not 0) is refused, never cut.
    PathEdit* AddPath(const char* name, const Label& label, Bound<std::string> value, PathKind kind,
                      FilePrompt prompt = {}, int maxBytes = 0);

    /// A value to read but not to change.
    QLabel* AddValue(const char* name, const Label& label, const Label& text);
    /// A sentence across the whole width.
    QLabel* AddNote(const char* name, const Label& text);
    QPushButton* AddButton(const char* name, const Label& text, std::function<void()> onClick);
    /// Any other control; with no label it spans the width. Tie it in with Bind and NoteChange.
    void AddRow(const char* name, const Label& label, QWidget* control);

    /// Rows up to the next BeginGroup, EndGroup or NextColumn go into a titled box.
    QWidget* BeginGroup(const Label& title);
    void EndGroup();
    void NextColumn();

    /// `load` fills a control (it runs at once); `store` takes the control's value.
    void Bind(std::function<void()> load, std::function<void()> store);
    /// Keeps a control and its label enabled only while the condition holds.
    void EnableWhen(QWidget* control, std::function<bool()> condition);
    void EnableWhen(QWidget* control, const QCheckBox* master);
    /// Keeps the controls of these object names, and their labels, disabled whatever their
    /// conditions say: settings that are not used where the values go.
    void HoldOff(const QStringList& names);
    void SetRowVisible(QWidget* control, bool visible);
    /// OK and Apply are refused with `complaint` while the control is enabled and `holds` is false.
    void Require(QWidget* control, std::function<bool()> holds, const Label& complaint);

    struct Problem {
        QWidget* control;
        QString complaint;
    };
    std::optional<Problem> FirstProblem() const;

    void Load();
    void Store();
    /// Re-evaluates the EnableWhen conditions and emits Changed.
    void NoteChange();

signals:
    /// A control was edited.
    void Changed();

private:
    struct Binding {
        std::function<void()> load, store;
    };
    struct Rule {
        QWidget* control;
        std::function<bool()> holds;
        QString complaint;
    };

    void AppendRows(QWidget* holder);
    void UpdateEnabling();

    QHBoxLayout* columns_;
    QVBoxLayout* column_ = nullptr;
    QFormLayout* rows_ = nullptr;
    std::vector<Binding> bindings_;
    std::vector<Rule> enabling_;
    std::vector<Rule> requirements_;
    QStringList heldOff_;
    bool loading_ = false;
};

} // namespace platform::ui
