/*
 * Checks the tree's events and its ownership of nodes and their data. Selecting and expanding
 * first ask a handler, which may refuse through its allow flag, and then report what happened; a
 * changed selection is reported after a delay, so tests pump messages until the report arrives.
 * Some steps come from real mouse or key input and others from calls, and both have to pass
 * through the same handlers.
 */
#include "toolkit/tree_view.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

namespace {

using TTreeViewTest = TWindowTest;

// Counts its living instances in a counter it refers to, so that counter has to outlive the nodes
// that own the data.
struct TCountedData : TTreeNodeData {
    explicit TCountedData(int& alive) : Alive(alive) { ++Alive; }
    ~TCountedData() override { --Alive; }
    int& Alive;
};

TEST_F(TTreeViewTest, ChangesCanBeRefusedAndAreReportedOnceTheWalkStops) {
    TTreeView& tree = Form->Make<TTreeView>();
    tree.SetBounds(10, 10, 200, 200);
    // A report waits 50 ms for the selection to rest, so steps closer together than that merge
    // into one.
    tree.ChangeDelay = 50;
    TTreeNode& a = tree.Add(nullptr, L"Alpha");
    TTreeNode& b = tree.Add(nullptr, L"Beta");
    TTreeNode& c = tree.Add(nullptr, L"Gamma");
    TTreeNode& d = tree.Add(nullptr, L"Delta");
    std::vector<std::wstring> changes;
    tree.OnChanging = [&](TTreeView&, TTreeNode* node, bool& allow) { allow = node != &c; };
    tree.OnChange = [&](TTreeView&, TTreeNode* node) { changes.push_back(node != nullptr ? node->Text() : L"-"); };
    tree.SetSelected(&a);
    ShowForm();
    tree.SetFocus();
    // Takes the report of the first selection out of the way, so that it is not counted with the
    // click's.
    ASSERT_TRUE(PumpUntil([&] { return !changes.empty(); }));
    changes.clear();

    // Aims 5 pixels inside the left edge of the node's rectangle, halfway down, after turning tree
    // coordinates into screen ones.
    ClickMouse(tree.ClientToScreen(
        {b.DisplayRect(true).left + 5, (b.DisplayRect(true).top + b.DisplayRect(true).bottom) / 2}));
    ASSERT_TRUE(PumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(changes, std::vector<std::wstring>{L"Beta"});
    EXPECT_TRUE(b.Selected());

    // Gamma refuses, so the selection stays.
    changes.clear();
    tree.SetSelected(&c);
    EXPECT_TRUE(b.Selected());

    // Two steps in quick succession are reported once, where they stopped.
    changes.clear();
    tree.SetSelected(&a);
    tree.SetSelected(&d);
    ASSERT_TRUE(PumpUntil([&] { return !changes.empty(); }));
    // Leaves time for a wrongly sent second report, for Alpha or Delta, to turn up.
    PumpPending();
    EXPECT_EQ(changes, std::vector<std::wstring>{L"Delta"});
}

TEST_F(TTreeViewTest, ExpandingFillsOnDemandAndCanBeRefused) {
    TTreeView& tree = Form->Make<TTreeView>();
    tree.SetBounds(10, 10, 200, 200);
    TTreeNode& folder = tree.Add(nullptr, L"Folder");
    // Marks the node as expandable while it still has no children; the OnExpanding handler adds
    // them when they are asked for.
    folder.SetHasChildren(true);
    TTreeNode& locked = tree.Add(nullptr, L"Locked");
    locked.SetHasChildren(true);
    std::vector<std::wstring> events;
    tree.OnExpanding = [&](TTreeView& sender, TTreeNode* node, bool& allow) {
        events.push_back(L"expanding " + node->Text());
        allow = node != &locked;
        // Fills the node the first time; without this check another expansion would add the same
        // children again.
        if (allow && node->FirstChild() == nullptr) {
            sender.Add(node, L"Child one");
            sender.Add(node, L"Child two");
        }
    };
    tree.OnExpanded = [&](TTreeView&, TTreeNode* node) { events.push_back(L"expanded " + node->Text()); };
    tree.OnCollapsing = [&](TTreeView&, TTreeNode* node, bool& allow) {
        events.push_back(L"collapsing " + node->Text());
        allow = true;
    };
    ShowForm();
    tree.SetFocus();

    // The user's way: the Right key on the selected node.
    tree.SetSelected(&folder);
    PressKey(VK_RIGHT);
    EXPECT_TRUE(folder.Expanded());
    EXPECT_EQ(folder.Count(), 2);
    EXPECT_EQ(events, (std::vector<std::wstring>{L"expanding Folder", L"expanded Folder"}));

    // The program's way fires the same events, once each.
    events.clear();
    folder.Collapse();
    locked.Expand();
    EXPECT_FALSE(locked.Expanded());
    // Locked has no "expanded" entry, because a refused expansion stops after the question.
    EXPECT_EQ(events, (std::vector<std::wstring>{L"collapsing Folder", L"expanding Locked"}));
    EXPECT_EQ(folder.FirstChild()->Text(), L"Child one");
    EXPECT_EQ(folder.FirstChild()->Parent(), &folder);
    EXPECT_EQ(folder.FirstChild()->Level(), 1);
}

TEST_F(TTreeViewTest, DeletedNodesTakeTheirDataWithThem) {
    TTreeView& tree = Form->Make<TTreeView>();
    tree.SetBounds(10, 10, 200, 200);
    int alive = 0;
    TTreeNode& root = tree.Add(nullptr, L"Root");
    root.SetData(std::make_unique<TCountedData>(alive));
    for (const wchar_t* name : {L"b", L"c", L"a"}) {
        tree.Add(&root, name).SetData(std::make_unique<TCountedData>(alive));
    }
    // The comparison gives a negative, zero or positive number, as compare does, and turns b, c, a
    // into a, b, c.
    tree.SortChildren(&root, [](const TTreeNode& x, const TTreeNode& y) { return x.Text().compare(y.Text()); });
    EXPECT_EQ(root.FirstChild()->Text(), L"a");
    EXPECT_EQ(root.LastChild()->Text(), L"c");
    std::vector<std::wstring> deleted;
    tree.OnDeletion = [&](TTreeView&, TTreeNode* node) { deleted.push_back(node->Text()); };

    root.FirstChild()->Delete();
    // Four nodes carried data, the root and three children; deleting "a" leaves three.
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(tree.Count(), 3);
    root.Delete();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(tree.Count(), 0);
    // Deleting the root takes "b" and "c" along, and OnDeletion fires for them too: with "a" and
    // the root that makes four.
    EXPECT_EQ(deleted.size(), 4u);

    tree.Add(nullptr, L"Again").SetData(std::make_unique<TCountedData>(alive));
    // Destroying the control must free the data of nodes still in it, and must do so while the
    // counter exists.
    Form->Destroy(tree);
    EXPECT_EQ(alive, 0);
}

} // namespace
