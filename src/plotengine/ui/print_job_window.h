// "Printing Job...": the facts of the sheet under way, three gauges, and the buttons that stop it.
#pragma once

#include "platform/ui/label.h"
#include "plotengine/ui/msg_hook.h"
#include "records/destination.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;

namespace plotengine {

class CStackGauge;

/// The buttons only set flags, which the print loop reads. Closing the window counts as Cancel and
/// leaves it open: its owner destroys it.
class CPrintJob final : public QWidget {
    Q_OBJECT
public:
    enum class Slot {
        File,
        Job,
        Output,
        Mode,
        Media,
        Roll,
        Copies,
        Width,
        Length,
        Sets,
        Sheets,
        StartTime,
        ElapsedTime,
        RemainingTime,
        CurrentTime,
    };

    /// Left is what remains, right what is done.
    struct Levels {
        int left = 0;
        int right = 0;
    };

    /// "BORDER.BMP" in `pictureFolder`, if it is there, is the background.
    explicit CPrintJob(QWidget* owner = nullptr, const std::string& pictureFolder = {});

    void SetSlot(Slot slot, const platform::ui::Label& text);
    /// `mode` is a PrintStage, 4 batch plot, -1 idle, -2 paused, or above 999 a count of bytes.
    void SetModeAndType(int mode, records::Destination output = records::Destination::None);
    /// The first two show their numbers, the third the remaining and elapsed time.
    void UpdateGauges(Levels sets, Levels sheets, Levels time);

    [[nodiscard]] bool CancelRequested() const { return cancel_; }
    [[nodiscard]] bool PauseRequested() const { return pause_; }
    [[nodiscard]] bool PauseAfterSetRequested() const { return pauseAfterSet_; }
    void RequestCancel();
    void RequestPause();

signals:
    /// Cancel or Pause.
    void StopRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// Keeps the whole window, and its buttons, on the screen.
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QLayout* MakeLines(std::initializer_list<Slot> lines);
    [[nodiscard]] QLayout* MakeButtons();
    [[nodiscard]] QLabel*& Line(Slot slot) { return lines_[static_cast<std::size_t>(slot)]; }

    std::array<QLabel*, static_cast<std::size_t>(Slot::CurrentTime) + 1> lines_{};
    std::array<CStackGauge*, 3> gauges_{};
    QPixmap background_;
    /// Brings the window to the front once it has the focus.
    CPalMsgHandler palette_;
    bool cancel_ = false;
    bool pause_ = false;
    bool pauseAfterSet_ = false;
};

} // namespace plotengine
