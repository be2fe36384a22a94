// The page on which the banner sheet is set up: in an output's settings dialog, and in a queue's.
#pragma once

#include "platform/ui/form.h"
#include "records/banner_settings.h"
#include "records/destination.h"

namespace shopfloor {
class PaperSizes;
}

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class CBannerConfig : public platform::ui::Form {
public:
    /// `destination` is asked whenever the page is shown: some outputs take a banner only with
    /// every set. Storing leaves alone the fields of `banner` that the page does not show.
    CBannerConfig(records::BannerSettings& banner, shell::Station& station,
                  std::function<records::Destination()> destination);

private:
    void showEvent(QShowEvent* event) override;

    QWidget* AddSize(records::BannerSettings& banner, const PaperSizes& papers, bool metric);
    QWidget* AddTrailingEdge(records::BannerSettings& banner, bool metric);
    void ApplyModeRule();

    std::function<records::Destination()> destination_;
    QCheckBox* enabled_;
    QButtonGroup* mode_;
};

} // namespace shopfloor::output
