// The pages whose value is chosen: BOOL and CHECK, COMBO, RADIO, DATE and TIME.
#pragma once

#include "prefhost/ui/value_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTimeEdit;

namespace prefhost {

class CBoolValuePage final : public ValuePage {
public:
    CBoolValuePage();
    void Commit() override;

private:
    void Load() override;

    QCheckBox* check_;
};

class CComboValuePage final : public ValuePage {
public:
    CComboValuePage();
    void Commit() override;

private:
    void Load() override;

    QComboBox* list_;
};

/// Offers the first three options of a key.
class CRadioValuePage final : public ValuePage {
public:
    CRadioValuePage();
    void Commit() override;

private:
    void Load() override;
    void Check(std::int32_t index);

    QButtonGroup* group_;
};

class CDateValuePage final : public ValuePage {
public:
    CDateValuePage();
    void Commit() override;

private:
    void Load() override;
    TimeDateFields Picked() const;

    QDateEdit* picker_;
};

class CTimeValuePage final : public ValuePage {
public:
    CTimeValuePage();
    void Commit() override;

private:
    void Load() override;
    TimeDateFields Picked() const;

    QTimeEdit* picker_;
};

} // namespace prefhost
