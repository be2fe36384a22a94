// What a conversion needs of the job that holds the drawing.
#pragma once

#include "graphics/text/keywords.h"
#include "records/image.h"

#include <string>

namespace shopfloor {

/// A job makes itself the `Owner` of its drawings, and is found through that. A drawing of no job
/// converts too, but a file of several pages then fails rather than lose any.
class ConversionJob : public records::ImageOwner {
public:
    /// Adds the file as a new drawing right behind `after`, as if the operator had added it; null
    /// when it cannot. `plotControlFile` may be empty. No other drawing may move in memory.
    virtual records::Image* AddPage(const std::string& path, records::Image& after,
                                    const std::string& plotControlFile) = 0;
    /// Takes back a page of a conversion that failed after all. Its file stays.
    virtual void RemovePage(records::Image& page) = 0;

    virtual void AutoSelectPaperSize(records::Image& drawing) = 0;
    virtual void ImportJobTicketFile(const std::string& path) = 0;

    /// What the keywords of this job's labels stand for.
    [[nodiscard]] virtual graphics::LabelContext Labels() const { return {}; }

protected:
    ~ConversionJob() = default;
};

[[nodiscard]] inline ConversionJob* JobOf(const records::Image& drawing)
{
    return dynamic_cast<ConversionJob*>(drawing.Owner);
}

} // namespace shopfloor
