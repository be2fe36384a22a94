#include "plugins/ctlrprops/controller_sheet.h"

#include "controllerlink/settings.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "plugins/sheets/entry_points.h"
#include "uistrings/controller.h"

namespace plugins {
namespace {

using namespace controllerlink;

constexpr int DeliveryBits = 16;
constexpr std::uint32_t DeliveryMask = 0xFFFF;

platform::Message CaptionOf(Model model)
{
    switch (model) {
    case Klv120: return "KLV120 Settings";
    case Klv130: return msg::Klv130Caption;
    default: return msg::Klv150Caption;
    }
}

const char* PictureOf(Model model)
{
    switch (model) {
    case Klv120: return "klv120.bmp";
    case Klv130: return "klv130.bmp";
    case Klv156: return "klv156.bmp";
    default: return "klv150.bmp";
    }
}

} // namespace

ZKPOut::ZKPOut(QWidget* parent, records::PrinterOptions& options, Equipment equipment,
               const std::string& pictureFolder, std::string owner, std::uint32_t& deliveries)
    : options_(options),
      equipment_(std::move(equipment)),
      deliveries_(deliveries),
      foldedDelivery_(static_cast<int>(deliveries & DeliveryMask)),
      flatDelivery_(static_cast<int>(deliveries >> DeliveryBits)),
      roll_(options, equipment_),
      finishing_(options, equipment_, std::move(owner)),
      sheet_(CaptionOf(equipment_.model), parent, options,
             platform::JoinPath(pictureFolder, PictureOf(equipment_.model)).c_str(),
             TallModelPictureWindow)
{
    sheet_.AddPage(roll_);
    sheet_.AddPage(finishing_);
    if (deliveries != NoDefaultDeliveries)
        sheet_.AddPage(defaults_.emplace(equipment_, foldedDelivery_, flatDelivery_));
}

bool ZKPOut::Show(platform::ui::Form* extraPage)
{
    WarnUnlessConnected();
    const bool accepted = sheet_.Show(extraPage, [this] { WriteOptions(); });
    if (accepted && defaults_)
        deliveries_ = static_cast<std::uint32_t>(flatDelivery_ << DeliveryBits | foldedDelivery_);
    return accepted;
}

void ZKPOut::WarnUnlessConnected() const
{
    if (equipment_.model >= Klv150 && equipment_.model <= Klv130)
        return;
    platform::Message problem =
        equipment_.known ? msg::UnknownControllerModel() : msg::NoControllerAt();
    if (!equipment_.known)
        problem.text += ReadControllerPrinterSettings(TextSetting::Address).value_or("");
    platform::Show({.message = problem,
                    .icon = platform::Icon::Warning,
                    .caption = msg::ControllerCaption().text});
}

void ZKPOut::WriteOptions()
{
    finishing_.WriteTo(options_);
    const char* temporary = std::getenv("TMP");
    options_.UseCopiesField = false;
    options_.CalsOutMode = records::OutputMode::File;
    options_.CalsOutDirectory = temporary ? temporary : platform::TempFolder();
    options_.PrinterPort = ReadControllerPrinterSettings(TextSetting::PrinterName).value_or("");
}

} // namespace plugins
