// The kinds of control that a form offers.
#include "platform/ui/form.h"

#include "platform/ui/boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace platform::ui {
namespace {

/// QButtonGroup reserves the id -1, so a button also carries its value as a property.
constexpr const char* ChoiceValue = "choiceValue";

} // namespace

QLineEdit* Form::AddText(const char* name, const Label& label, Bound<std::string> value,
                         int maxLength)
{
    auto* edit = new QLineEdit;
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    AddRow(name, label, edit);
    Bind([=] { edit->setText(ToQt(value.Get())); }, [=] { value.Set(FromQt(edit->text())); });
    connect(edit, &QLineEdit::textChanged, this, &Form::NoteChange);
    return edit;
}

QLineEdit* Form::AddPassword(const char* name, const Label& label, Bound<std::string> value,
                             int maxLength)
{
    QLineEdit* edit = AddText(name, label, std::move(value), maxLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QPlainTextEdit* Form::AddLines(const char* name, const Label& label, Bound<std::string> value)
{
    auto* edit = new QPlainTextEdit;
    edit->setTabChangesFocus(true);
    AddRow(name, label, edit);
    // Stored texts end their lines with CR LF.
    Bind([=] { edit->setPlainText(ToQt(value.Get())); },
         [=] { value.Set(FromQt(edit->toPlainText().replace("\n", "\r\n"))); });
    connect(edit, &QPlainTextEdit::textChanged, this, &Form::NoteChange);
    return edit;
}

QSpinBox* Form::AddNumber(const char* name, const Label& label, Bound<int> value, int minimum,
                          int maximum)
{
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setAlignment(Qt::AlignRight);
    AddRow(name, label, spin);
    Bind([=] { spin->setValue(value.Get()); }, [=] { value.Set(spin->value()); });
    connect(spin, &QSpinBox::valueChanged, this, &Form::NoteChange);
    return spin;
}

QDoubleSpinBox* Form::AddReal(const char* name, const Label& label, Bound<double> value,
                              double minimum, double maximum, int decimals)
{
    auto* spin = new QDoubleSpinBox;
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    spin->setAlignment(Qt::AlignRight);
    AddRow(name, label, spin);
    Bind([=] { spin->setValue(value.Get()); }, [=] { value.Set(spin->value()); });
    connect(spin, &QDoubleSpinBox::valueChanged, this, &Form::NoteChange);
    return spin;
}

LengthEdit* Form::AddLength(const char* name, const Label& label, Bound<double> value,
                            LengthFormat format)
{
    auto* edit = new LengthEdit(format.shownIn);
    AddRow(name, label, edit);
    Bind([=] { edit->SetInches(value.Get() / format.perInch); },
         [=] {
             const double stored = edit->Inches() * format.perInch;
             value.Set(format.whole ? std::round(stored) : stored);
         });
    connect(edit, &LengthEdit::valueChanged, this, &Form::NoteChange);
    return edit;
}

QCheckBox* Form::AddCheck(const char* name, const Label& label, Bound<bool> value)
{
    auto* box = new QCheckBox(label);
    AddRow(name, {}, box);
    // A stored byte may hold any nonzero value; one that was not switched keeps it.
    Bind([=] { box->setChecked(value.Get()); },
         [=] {
             if (value.Get() != box->isChecked())
                 value.Set(box->isChecked());
         });
    connect(box, &QCheckBox::toggled, this, &Form::NoteChange);
    return box;
}

QComboBox* Form::AddChoice(const char* name, const Label& label, Bound<int> value,
                           const Choices& choices)
{
    auto* list = new QComboBox;
    for (const Choice& choice : choices)
        list->addItem(choice.text, choice.value.value_or(list->count()));
    AddRow(name, label, list);
    Bind([=] { list->setCurrentIndex(list->findData(value.Get())); },
         [=] {
             if (list->currentIndex() >= 0)
                 value.Set(list->currentData().toInt());
         });
    connect(list, &QComboBox::currentIndexChanged, this, &Form::NoteChange);
    return list;
}

QButtonGroup* Form::AddRadios(const char* name, const Label& label, Bound<int> value,
                              const Choices& choices)
{
    auto* holder = new QWidget;
    auto* group = new QButtonGroup(holder);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins({});
    for (const Choice& choice : choices) {
        const int position = stack->count();
        auto* button = new QRadioButton(choice.text);
        button->setObjectName(name + QString::number(position));
        button->setProperty(ChoiceValue, choice.value.value_or(position));
        group->addButton(button, choice.value.value_or(position));
        stack->addWidget(button);
        if (position == 0)
            holder->setFocusProxy(button);
    }
    AddRow(name, label, holder);
    Bind(
        [=] {
            group->setExclusive(false);
            for (QAbstractButton* button : group->buttons())
                button->setChecked(button->property(ChoiceValue) == value.Get());
            group->setExclusive(true);
        },
        [=] {
            if (const QAbstractButton* button = group->checkedButton())
                value.Set(button->property(ChoiceValue).toInt());
        });
    connect(group, &QButtonGroup::idToggled, this, &Form::NoteChange);
    return group;
}

PathEdit* Form::AddPath(const char* name, const Label& label, Bound<std::string> value,
                        PathKind kind, FilePrompt prompt, int maxBytes)
{
    auto* edit = new PathEdit(kind, std::move(prompt));
    AddRow(name, label, edit);
    Bind([=] { edit->SetPath(value.Get()); }, [=] { value.Set(edit->Path()); });
    connect(edit, &PathEdit::Changed, this, &Form::NoteChange);
    if (maxBytes > 0) {
        Require(
            edit, [=] { return std::ssize(edit->Path()) <= maxBytes; },
            QString("This path is too long. Choose one of at most %1 characters.").arg(maxBytes));
    }
    return edit;
}

QLabel* Form::AddValue(const char* name, const Label& label, const Label& text)
{
    auto* value = new QLabel(text);
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddRow(name, label, value);
    return value;
}

QLabel* Form::AddNote(const char* name, const Label& text)
{
    QLabel* note = AddValue(name, {}, text);
    note->setWordWrap(true);
    return note;
}

QPushButton* Form::AddButton(const char* name, const Label& text, std::function<void()> onClick)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AddRow(name, {}, button);
    connect(button, &QPushButton::clicked, this,
            [onClick = std::move(onClick)] { ReportingFailure(onClick); });
    return button;
}

} // namespace platform::ui
