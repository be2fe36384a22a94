// The changes that an operator makes to a drawing. `Job::Apply` makes one, and can undo it.
#pragma once

#include "records/image.h"
#include "shopfloor/settings/paper_sizes.h"

namespace shopfloor {
class Configuration;
}

namespace shopfloor::jobs {

class DrawingEdit {
public:
    virtual ~DrawingEdit() = default;
    virtual void ApplyTo(records::Image& drawing, const Configuration& configuration) const = 0;
};

/// An edit that is told one value.
template <class Value>
class EditOf : public DrawingEdit {
public:
    explicit EditOf(Value value) : value_(std::move(value)) {}

protected:
    Value value_;
};

struct SetCopies final : EditOf<int> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// Overrides the size that the file gives.
struct SetDrawingSize final : EditOf<DeviceSize> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// The paper stays. 0 fits the drawing to it.
struct SetScale final : EditOf<double> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// The paper grows and shrinks with the drawing.
struct ScaleWithPaper final : EditOf<double> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration& configuration) const override;
};

/// The paper is turned to lie as the drawing does.
struct SetPaper final : EditOf<DeviceSize> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

struct SetMedia final : EditOf<records::Media> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

struct Folding {
    int preset = 0;
    records::FoldSettings settings;
};

struct SetFold final : EditOf<Folding> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

struct SetPenSet final : EditOf<std::string> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration& configuration) const override;
};

struct SetAlignment final : EditOf<records::Alignment> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

struct Turn {
    int degrees = 0;
    int mirror = 0;
};

/// The paper turns when it has to.
struct SetTurn final : EditOf<Turn> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// The width of the border to remove, in 1/400 inch; 0 for none.
struct SetBorderRemoval final : EditOf<int> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

struct SetPassThrough final : EditOf<int> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// The mark for printing.
struct SetMark final : EditOf<bool> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration&) const override;
};

/// Every stored setting at once, as a property sheet leaves them.
struct SetProperties final : EditOf<records::StoredImage> {
    using EditOf::EditOf;
    void ApplyTo(records::Image& drawing, const Configuration& configuration) const override;
};

} // namespace shopfloor::jobs
