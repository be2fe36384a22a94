// Copies of single blocks from one document into another, with their times and GUIDs, for the
// transfer and the merge of two copies. Headers are decoded and encoded again, never copied as
// bytes, so that a block may move between a secured document and one without a password.
#pragma once

#include "rzm/container/rzm_document.h"

namespace rzm {

class BlockCopier {
public:
    BlockCopier(CRZM& from, CRZM& to) : from_(from), to_(to) {}

    /// The drawing's header fields; the modified time too when `withModified`.
    bool DrawingHeader(std::uint32_t fromPage, std::uint32_t toPage, bool withModified);
    bool DrawingData(std::uint32_t fromPage, std::uint32_t toPage);
    /// Preview, thumbnail or title block.
    bool Picture(std::uint16_t kind, std::uint32_t fromPage, std::uint32_t toPage);
    bool Info(std::uint32_t fromPage, std::uint32_t toPage);
    /// At `toIndex`; the count of the target's list appends.
    bool Stamp(std::uint32_t fromPage, std::uint32_t fromIndex, std::uint32_t toPage,
               std::uint32_t toIndex);
    bool StampPreview(std::uint32_t fromPage, std::uint32_t fromIndex, std::uint32_t toPage,
                      std::uint32_t toIndex);
    bool PageUser(std::uint32_t fromPage, std::uint32_t fromIndex, std::uint32_t toPage,
                  std::uint32_t toIndex);
    /// A pen set, document stamp image or document user block.
    bool DocEntry(std::uint16_t kind, std::uint32_t fromIndex, std::uint32_t toIndex);
    bool CompanyTexts(std::uint16_t kind);
    bool CompanyGraphic(std::uint16_t kind);
    void DirectoryHeader(bool withRevision);
    /// One of the five directory fields with their own modified times.
    void Field(std::uint16_t field);

private:
    std::uint8_t CipherFor(const tagRZMFileEntry* existing) const;

    CRZM& from_;
    CRZM& to_;
};

} // namespace rzm
