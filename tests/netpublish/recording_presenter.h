// Keeps the error lists that web publishing shows, in place of the window, while it lives.
#pragma once

#include "netpublish/error_report.h"

#include <vector>

namespace netpublish::test {

class RecordingPresenter final : public ErrorListPresenter {
public:
    RecordingPresenter() { previous_ = SetErrorListPresenter(this); }
    ~RecordingPresenter() override { SetErrorListPresenter(previous_); }
    void ShowErrorList(const ErrorList& list) override { shown.push_back(list.Lines()); }

    std::vector<std::vector<ErrorList::Line>> shown;

private:
    ErrorListPresenter* previous_ = nullptr;
};

} // namespace netpublish::test
