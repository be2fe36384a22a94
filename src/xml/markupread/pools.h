// Storage that is taken piece by piece, never moves, and is given back only as a whole.
#pragma once

#include <algorithm>
#include <array>
#include <forward_list>
#include <span>
#include <vector>

namespace markupread {

template <typename Record, std::size_t BlockSize = 100>
class ElementPool {
public:
    ElementPool() = default;
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;

    /// A new, zeroed record.
    Record* GetElement()
    {
        if (blocks_.empty() || used_ == BlockSize)
            Attach();
        return &blocks_.front()[used_++];
    }

    /// Starts a new block.
    void Attach()
    {
        blocks_.emplace_front();
        used_ = 0;
    }

    void Release() { blocks_.clear(); }

    void Reset()
    {
        Release();
        Attach();
    }

private:
    std::forward_list<std::array<Record, BlockSize>> blocks_;
    std::size_t used_ = 0;
};

template <typename Element, std::size_t BlockSize = 16000>
class ArrayElementPool {
public:
    ArrayElementPool() = default;
    ArrayElementPool(const ArrayElementPool&) = delete;
    ArrayElementPool& operator=(const ArrayElementPool&) = delete;

    /// New, zeroed elements in a row. A request larger than a block gets a block of its own.
    std::span<Element> GetArrayElement(std::size_t count)
    {
        if (count > free_.size())
            Attach(std::max(count, BlockSize));
        const std::span<Element> taken = free_.first(count);
        free_ = free_.subspan(count);
        return taken;
    }

    /// Starts a new block.
    void Attach(std::size_t size = BlockSize) { free_ = blocks_.emplace_front(size); }

    void Release()
    {
        blocks_.clear();
        free_ = {};
    }

    void Reset()
    {
        Release();
        Attach();
    }

private:
    std::forward_list<std::vector<Element>> blocks_;
    std::span<Element> free_;
};

} // namespace markupread
