// What all pages that show the value of a key have in common.
#pragma once

#include "platform/messenger.h"
#include "prefhost/ui/tree_item_data.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace prefhost {

/// A page holds an edit in its controls until Commit puts it into the item's working copy.
class ValuePage : public QWidget {
    Q_OBJECT
public:
    void Setup(CTreeItemData& item, const QIcon& icon);

    /// False, after telling the operator why, while the controls hold what the key cannot take.
    virtual bool CanLeave() { return true; }
    virtual void Commit() {}

signals:
    /// The controls now hold a value with this text.
    void Edited(const QString& valueText);

protected:
    enum class Description { Shown, Hidden };

    explicit ValuePage(Description description = Description::Shown);

    /// Puts the item's value into the controls.
    virtual void Load() {}

    void AddControl(QWidget* control, const char* objectName, Qt::Alignment alignment = {});
    QPushButton* AddButton(const QString& text, const char* objectName,
                           std::function<void()> action);
    void AddDefaultButton(std::function<void()> action);

    /// Reports a change of the controls, unless Load made it.
    void Report(const QString& valueText, bool differsFromValue);

    platform::Answer Warn(const platform::Message& text,
                          platform::Buttons buttons = platform::Buttons::Ok);

    CTreeItemData& Item() const { return *item_; }

    template <typename Record>
    Record& RecordAs() const
    {
        return std::get<Record>(item_->key.data);
    }

    template <typename T>
    void Store(T& field, const T& edited)
    {
        if (field != edited) {
            field = edited;
            item_->changed = true;
        }
    }

private:
    CTreeItemData* item_ = nullptr;
    bool loading_ = false;
    QLabel* icon_;
    QLabel* description_;
    QVBoxLayout* controls_;
    QHBoxLayout* buttons_;
};

/// A key without a value: its description is all there is.
class CKeyValuePage final : public ValuePage {};

} // namespace prefhost
