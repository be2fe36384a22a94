#include "netpublish/ui/details_dialogs.h"

#include "netpublish/com_boundary.h"
#include "netpublish/error_report.h"
#include "netpublish/name_rules.h"
#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublish/service_values.h"
#include "netpublish/settings.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublishl/netpublishl.h"
#include "platform/text.h"
#include "platform/ui/label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace netpublish::ui {

namespace pui = platform::ui;
using qlnsclient::IQLNSContainer;

namespace {

/// The working limits of the three texts, in characters.
constexpr int LongestSheet = 25;
constexpr int LongestDescription = 45;
constexpr int LongestRevision = 6;
/// The user may create disciplines in the container.
constexpr std::int32_t AddDisciplineRight = 0x200;

/// Typing stops at the limit, but a longer stored text is shown whole and may be shortened.
class GrowthLimit final : public QValidator {
public:
    GrowthLimit(QLineEdit& edit, int limit) : QValidator(&edit), edit_(edit), limit_(limit) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= limit_ || input.size() <= edit_.text().size() ? Acceptable : Invalid;
    }

private:
    QLineEdit& edit_;
    int limit_;
};

QLineEdit* AddLimitedText(pui::Form& form, const char* name, const pui::Label& label,
                          const std::string& text, int limit)
{
    auto* edit = form.AddText(name, label, pui::Unbound<std::string>(), 0);
    edit->setMaxLength(static_cast<int>(LongestRecordText));
    edit->setText(pui::ToQt(text));
    edit->setValidator(new GrowthLimit(*edit, limit));
    return edit;
}

std::string Trimmed(const std::string& text)
{
    return std::string(platform::Trim(text));
}

} // namespace

CDocDetailsDlg::CDocDetailsDlg(PublishContext& context, QLNSNavigate& navigator, QWidget* owner)
    : FormDialog(Text(netpubtext::DocDetailsCaption), owner),
      context_(context),
      navigator_(navigator)
{
    setObjectName("documentDetails");
    sheet_ = AddLimitedText(Fields(), "sheet", "&Sheet name:", context.sheet, LongestSheet);
    description_ = AddLimitedText(Fields(), "description", "&Description:", context.description,
                                  LongestDescription);
    revision_ =
        AddLimitedText(Fields(), "revision", "&Revision:", context.revision, LongestRevision);
    sheet_->setFocus();
}

bool CDocDetailsDlg::StoreTexts()
{
    const auto refuse = [&](const platform::Message& why, QLineEdit* field) {
        Warn(this, why);
        field->setFocus();
        return false;
    };
    const QString sheet = sheet_->text();
    if (sheet.isEmpty())
        return refuse(Text(netpubtext::EmptySheetName), sheet_);
    if (sheet.size() > LongestSheet)
        return refuse(Text(netpubtext::SheetNameTooLong), sheet_);
    const NameCheck check = CheckServiceName(namekind::SheetName, pui::FromQt(sheet));
    if (check.code == NAME_E_CHARACTER)
        return refuse(Text(netpubtext::SheetNameCharacter, check.character), sheet_);
    if (check.code == NAME_E_POINT)
        return refuse(Text(netpubtext::SheetNamePoint), sheet_);
    context_.sheet = pui::FromQt(sheet);
    if (description_->text().size() > LongestDescription)
        return refuse(Text(netpubtext::DescriptionTooLong), description_);
    context_.description = pui::FromQt(description_->text());
    context_.revision = pui::FromQt(revision_->text());
    return true;
}

void CDocDetailsDlg::accept()
{
    if (StoreTexts())
        FormDialog::accept();
}

CPublishDetailsDlg::CPublishDetailsDlg(PublishContext& context, QLNSNavigate& navigator,
                                       platform::Ptr<qlnsclient::IQLNSSession2> session,
                                       QWidget* owner)
    : CDocDetailsDlg(context, navigator, owner),
      session_(std::move(session)),
      disciplines_(new QComboBox)
{
    setObjectName("publishDetails");
    Fields().AddRow("discipline", "D&iscipline:", disciplines_);
    newDiscipline_ =
        Fields().AddButton("newDiscipline", "&New discipline...", [this] { OnNewDiscipline(); });
}

void CPublishDetailsDlg::SetDisciplines(const Variant& disciplines)
{
    names_.clear();
    guids_.clear();
    try {
        const auto* elements = disciplines.GetIf<Variant::Array>();
        if (!elements)
            return;
        for (const Variant& element : *elements) {
            const auto container = RequireObject<IQLNSContainer>(element);
            const Variant name = Property(*container, &IQLNSContainer::get_Name);
            const Variant id = Property(*container, &IQLNSContainer::get_ID);
            if (const auto* text = name.GetIf<std::string>()) {
                names_.push_back(Trimmed(*text));
                guids_.push_back(Trimmed(TextOf(id)));
            }
        }
    } catch (const basekit::ComError& error) {
        ReportComError(error, "SetDisciplines");
        throw;
    }
}

int CPublishDetailsDlg::Run()
{
    for (const std::string& name : names_)
        disciplines_->addItem(pui::ToQt(name));
    if (context_.republish) {
        // The discipline of a republished document stays.
        const std::string wanted(platform::TrimRight(context_.disciplineGuid));
        const auto found = std::ranges::find(guids_, wanted);
        disciplines_->setCurrentIndex(
            found == guids_.end() ? 0 : static_cast<int>(found - guids_.begin()));
        setWindowTitle(pui::ToQt(Text(netpubtext::RepublishDetailsCaption).text));
        disciplines_->setEnabled(false);
        newDiscipline_->setEnabled(false);
    } else {
        // The discipline used last, or the first when the list has become shorter.
        const int last = Settings().lastDiscipline;
        disciplines_->setCurrentIndex(last >= 0 && last < disciplines_->count() ? last : 0);
        setWindowTitle(pui::ToQt(Text(netpubtext::PublishDetailsCaption).text));
    }
    return FormDialog::Run() ? 1 : 2;
}

void CPublishDetailsDlg::accept()
{
    if (!StoreTexts())
        return;
    if (revision_->text().size() > LongestDescription) {
        Warn(this, Text(netpubtext::DescriptionTooLong));
        description_->setFocus();
        return;
    }
    if (names_.empty()) {
        Warn(this, Text(netpubtext::NoDisciplines), false);
        OnNewDiscipline();
        return;
    }
    const int chosen = std::max(disciplines_->currentIndex(), 0);
    context_.discipline = platform::Characters(names_[chosen], 0, LongestRecordText);
    context_.disciplineGuid = platform::Characters(guids_[chosen], 0, LongestRecordText);
    Settings().lastDiscipline = chosen;
    FormDialog::accept();
}

void CPublishDetailsDlg::OnNewDiscipline()
{
    (void)ComMethod("OnNewdisc", [&] {
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        Variant container;
        Check(session_->GetContainer(containerGuid_, &container), session_);
        const auto object = RequireObject<IQLNSContainer>(container);
        const auto rights =
            NumberOf<std::int32_t>(Property(*object, &IQLNSContainer::get_UserRights));
        if (!(rights & AddDisciplineRight)) {
            Warn(this, Text(netpubtext::NoDisciplineRight));
            return;
        }
        CDisciplineNameDlg ask(this);
        ask.SetExistingNames(names_);
        if (!ask.Run())
            return;
        Variant newId;
        if (navigator_.AddDiscipline(containerGuid_, Variant(ask.Name()), newId) != platform::S_OK)
            return;
        names_.push_back(Trimmed(ask.Name()));
        guids_.push_back(Trimmed(TextOf(newId)));
        disciplines_->addItem(pui::ToQt(names_.back()));
        disciplines_->setCurrentIndex(disciplines_->count() - 1);
    });
}

} // namespace netpublish::ui
