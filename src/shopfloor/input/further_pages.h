// The drawings that a job gains when one file turns out to hold several.
#pragma once

#include "records/image.h"

namespace shopfloor {

/// All of the pages join the job, or none: without Keep they are taken back.
class FurtherPages {
public:
    explicit FurtherPages(records::Image& first) : first_(first) {}
    FurtherPages(const FurtherPages&) = delete;
    FurtherPages& operator=(const FurtherPages&) = delete;
    ~FurtherPages();

    /// Adds the files in order behind the first drawing, each with its layout. False, once the
    /// operator has been told, when one could not be added.
    [[nodiscard]] bool Add(std::span<const std::string> paths,
                           const std::string& plotControlFile = {});
    [[nodiscard]] std::span<records::Image* const> Pages() const { return pages_; }

    /// Also lets the job know that the pages may have been changed since they were added.
    void Keep();

private:
    records::Image& first_;
    std::vector<records::Image*> pages_;
};

void CopyPaperSize(const records::StoredImage& from, records::StoredImage& to);

} // namespace shopfloor
