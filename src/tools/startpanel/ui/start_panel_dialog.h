// The start panel: a picture with a list of languages and two picture buttons, OK and Cancel, in
// the chosen language. OK starts the browse program with that language's database.
#pragma once

#include "tools/startpanel/panel_settings.h"

#include <QDialog>
#include <QFont>
#include <QImage>

#include <optional>

class QComboBox;

namespace startpanel {

/// A bitmap file of the panel. None, after telling why, when the file is no bitmap that can be
/// shown.
[[nodiscard]] std::optional<QImage> LoadDib(const std::string& path);

class StartPanelDialog final : public QDialog {
    Q_OBJECT

public:
    /// `programFolder` holds "files" with the pictures and the browse program; the settings come
    /// from the current folder.
    explicit StartPanelDialog(const std::string& programFolder, QWidget* parent = nullptr);

    int Language() const { return language_; }
    const PanelSettings& Settings() const { return settings_; }

    /// Where the buttons answer the pointer.
    static QRect OkArea();
    static QRect CancelArea();

    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Picture { Background, OkOff, OkOn, CancelOff, CancelOn, PictureCount };

    void Choose(int entry);
    void SetHover(bool overOk, bool overCancel);

    std::string files_;
    PanelSettings settings_;
    std::optional<QImage> pictures_[PictureCount];
    QFont titleFont_;
    QFont captionFont_;
    QComboBox* list_;
    int language_ = 0;
    bool overOk_ = false;
    bool overCancel_ = false;
};

} // namespace startpanel
