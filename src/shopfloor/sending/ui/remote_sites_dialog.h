// The remote sites that the LAN job server lists: each with its place, telephone and address, and
// its description; a site's address can join the LAN link's poll list.
#pragma once

#include "shopfloor/sending/remote_sites.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QTreeWidget;

namespace shopfloor::sending {

struct RemoteSiteCalls {
    /// Adds an address to the poll list and, with `remember`, to the stored one. None: not bound.
    std::function<void(const std::string& address, bool remember)> addPollAddress{};
    /// Has the information server send the list into `folder`. None: not bound.
    std::function<void(const std::string& folder)> requestList{};
};

class CRemoteSitesDlg final : public QDialog {
    Q_OBJECT
public:
    CRemoteSitesDlg(RemoteSiteCalls calls, QWidget* owner);

    void FillList();
    void OnAdd();
    void OnFetch();
    void OnDescription();

private:
    [[nodiscard]] const RemoteSite* Selected() const;

    RemoteSiteCalls calls_;
    std::vector<RemoteSite> sites_;
    QTreeWidget* list_;
    QCheckBox* remember_;
};

/// The site information dialog: the description of one site.
void ShowSiteInformation(const RemoteSite& site, QWidget* owner);

} // namespace shopfloor::sending
