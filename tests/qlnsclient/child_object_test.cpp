#include "qlnsclient/child_object.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using platform::IDispatch;
using platform::IUnknown;
using platform::Ptr;

namespace {

/// An owner of children, as a document owns its pages.
class Holder final : public platform::Object<IDispatch> {
public:
    explicit Holder(bool& ended) : ended_(ended) {}
    ~Holder() override { ended_ = true; }
    std::vector<Ptr<IUnknown>> children;

private:
    bool& ended_;
};

class Leaf final : public qlnsclient::ChildObject<IDispatch> {
public:
    explicit Leaf(bool& ended) : ended_(ended) {}
    ~Leaf() override { ended_ = true; }
    void Link(IUnknown* parent) { SetParent(parent); }

private:
    bool& ended_;
};

std::uint32_t References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

struct Tree {
    bool holderEnded = false;
    bool leafEnded = false;
    Ptr<Holder> holder = platform::MakeObject<Holder>(holderEnded);
    Leaf* leaf = nullptr;

    /// The holder takes the reference that the leaf was made with, then the leaf gets its parent.
    Tree()
    {
        Ptr<Leaf> made = platform::MakeObject<Leaf>(leafEnded);
        leaf = made.Get();
        holder->children.push_back(std::move(made));
        leaf->Link(holder.Get());
    }
};

TEST(ChildObjectTest, AHeldChildKeepsItsTreeUntilItIsLetGo)
{
    Tree tree;
    Ptr<Leaf> kept = tree.leaf;
    tree.holder.Reset();
    EXPECT_FALSE(tree.holderEnded);
    EXPECT_NE(kept->Parent(), nullptr);
    EXPECT_TRUE(kept.As<IDispatch>()); // a reference through QueryInterface counts as well
    kept.Reset();
    EXPECT_TRUE(tree.holderEnded);
    EXPECT_TRUE(tree.leafEnded);
}

TEST(ChildObjectTest, AnOwnerThatLetsGoEndsWithItsChildren)
{
    Tree tree;
    tree.holder.Reset();
    EXPECT_TRUE(tree.holderEnded);
    EXPECT_TRUE(tree.leafEnded);

    bool ended = false;
    Ptr<Leaf> alone = platform::MakeObject<Leaf>(ended);
    alone->AddRef();
    alone->Release();
    alone.Reset();
    EXPECT_TRUE(ended);
}

TEST(ChildObjectTest, ReferencesGiveBackWhatTheyTookOnTheParent)
{
    Tree tree;
    const std::uint32_t before = References(tree.holder.Get());
    for (int i = 0; i < 100; ++i)
        tree.leaf->AddRef();
    EXPECT_EQ(References(tree.holder.Get()), before + 100);
    for (int i = 0; i < 100; ++i)
        tree.leaf->Release();
    EXPECT_EQ(References(tree.holder.Get()), before);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([leaf = tree.leaf] {
            for (int i = 0; i < 10000; ++i) {
                leaf->AddRef();
                leaf->Release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(References(tree.holder.Get()), before);
}

TEST(ChildObjectTest, ANewParentTakesOverTheCountedReferences)
{
    Tree tree;
    bool otherEnded = false;
    Ptr<Holder> other = platform::MakeObject<Holder>(otherEnded);
    Ptr<Leaf> kept = tree.leaf;
    // The child moves to another owner.
    other->children.push_back(std::move(tree.holder->children.back()));
    tree.holder->children.pop_back();
    tree.leaf->Link(other.Get());
    EXPECT_EQ(References(tree.holder.Get()), 1u);
    other.Reset();
    EXPECT_FALSE(otherEnded); // held through the child
    kept.Reset();
    EXPECT_TRUE(otherEnded);
    EXPECT_TRUE(tree.leafEnded);
    EXPECT_FALSE(tree.holderEnded);
}

TEST(ChildObjectTest, AnUnlinkedChildGivesBackWhatItTook)
{
    Tree tree;
    Ptr<Leaf> kept = tree.leaf;
    tree.leaf->Link(nullptr);
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(References(tree.holder.Get()), 1u);
    tree.holder.Reset();
    EXPECT_TRUE(tree.holderEnded);
    EXPECT_FALSE(tree.leafEnded);
    kept.Reset();
    EXPECT_TRUE(tree.leafEnded);
}

} // namespace
