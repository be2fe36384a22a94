// The pages for a text or a path, and for a list of them.
#pragma once

#include "prefhost/ui/value_page.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace prefhost {

class CStringValuePage final : public ValuePage {
public:
    CStringValuePage();
    bool CanLeave() override;
    void Commit() override;

private:
    void Load() override;
    void Browse();
    void OfferToCreate(const std::string& folder);
    bool Confirm(const platform::Message& question);
    std::string Typed() const;

    QLineEdit* edit_;
    QPushButton* browse_;
};

class CListValuePage final : public ValuePage {
public:
    CListValuePage();
    void Commit() override;

private:
    void Load() override;
    void Fill(const TextList& texts);
    QListWidgetItem* Append(const QString& text);
    void Add();
    void Edit();
    TextList Texts() const;

    QListWidget* list_;
};

} // namespace prefhost
