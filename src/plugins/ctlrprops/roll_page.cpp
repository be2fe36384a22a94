#include "plugins/ctlrprops/roll_page.h"

#include "controllerlink/job_codes.h"
#include "platform/ui/icons.h"
#include "plugins/sheets/collate_page.h"
#include "uistrings/controller.h"
#include "uistrings/output_sheets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>

namespace plugins {
namespace {

using namespace controllerlink;
using records::ControllerFeed;
namespace ui = platform::ui;

constexpr int MostSets = 999;

int SourceOf(const ControllerFeed& feed)
{
    switch (feed.Kind) {
    case RollFeed: return FirstRoll + feed.Ordinal - 1;
    case TrayFeed: return FirstTray + feed.Ordinal - 1;
    default: return ManualFeed;
    }
}

std::string NameOf(const ControllerFeed& feed)
{
    std::string name;
    if (feed.Kind == RollFeed || feed.Kind == TrayFeed) {
        const auto& kind = feed.Kind == RollFeed ? msg::RollSource : msg::ControllerTray;
        name = fmt::format("{} &{}", kind().text, feed.Ordinal);
    } else {
        name = (feed.Kind == OtherFeed ? msg::ControllerOtherFeed : msg::ControllerNoFeed)().text;
    }
    for (const int code : {feed.MediaType, feed.MediaSize}) {
        if (const auto text = FindCodeText(code))
            name += " - " + *text;
    }
    return name;
}

const char* IconOf(const ControllerFeed& feed)
{
    switch (feed.Kind) {
    case RollFeed: return "roll";
    case TrayFeed: return "paper";
    case OtherFeed: return "drawing";
    default: return "";
    }
}

} // namespace

Roll::Roll(records::PrinterOptions& options, const Equipment& equipment) : Form("Paper")
{
    BeginGroup("Paper feed");
    QButtonGroup* feeds = AddFeeds(options, equipment);
    QWidget* fitting = BeginGroup("Automatic feed");
    AddRadios("fitting", {}, options.AvailableRollFitting,
              {{"E&xact size", ExactSize},
               {"Next la&rger size", LargerSize},
               {"Next s&maller size", SmallerSize},
               {"An&y size", AnySize}});
    EnableWhen(fitting, [feeds] { return feeds->checkedId() == FeedByRule; });

    NextColumn();
    BeginGroup("Sets");
    QSpinBox* sets = AddNumber("sets", "&Number of sets:", options.Sets, 1, MostSets);
    QCheckBox* setsOff =
        AddCheck("setsOff", "&Use each drawing's copies", ui::Bit(options.Staple, SetsOff));
    EnableWhen(sets, [setsOff] { return !setsOff->isChecked(); });
    AddCollationRows(*this, options, [sets] { return sets->value() > 1; });
}

QButtonGroup* Roll::AddFeeds(records::PrinterOptions& options, const Equipment& equipment)
{
    ui::Choices choices = {{"&Automatic", FeedByRule}, {"Feed by &hand", ManualFeed}};
    const std::size_t fixedChoices = choices.size();
    int source = options.WhichRoll == ManualFeed ? ManualFeed : FeedByRule;
    for (const ControllerFeed& feed : equipment.feeds) {
        choices.emplace_back(NameOf(feed), SourceOf(feed));
        if (SourceOf(feed) == options.WhichRoll && feed.Attribute == FeedReady)
            source = options.WhichRoll;
    }

    QButtonGroup* group = AddRadios(
        "feed", {},
        {[source] { return source; }, [&options](int chosen) { options.WhichRoll = chosen; }},
        choices);
    for (std::size_t place = fixedChoices; const ControllerFeed& feed : equipment.feeds) {
        QAbstractButton* button = group->buttons()[place++];
        button->setIcon(ui::LoadIcon(IconOf(feed)));
        button->setEnabled(feed.Attribute == FeedReady);
    }
    return group;
}

} // namespace plugins
