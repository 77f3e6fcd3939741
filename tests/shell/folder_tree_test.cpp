/*
 * Tests the folder tree against real folders below a scratch folder, with the shell's own item
 * lists. The fixture starts COM, makes the folders, wires the tree view to TShellFolderTree and
 * builds the root; the tests then open nodes by click, key, path, caption chain or saved state and
 * compare captions and parsing names. A child node without a record stands for subfolders not
 * listed yet, and much of the checking rests on that. Other tests feed the enumeration with chosen
 * items, map list rows to nodes, or count allocator blocks.
 */
#include <windows.h>

#include "shell/folder_tree.h"

#include "core/win/file_system.h"
#include "support/narrow_text.h"
#include "support/scratch_folder.h"
#include "toolkit/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A folder hierarchy of its own, below a scratch folder:
//   Lights\ (a.ies, Outdoor\Street\, Indoor\)   Catalog\ (Dummy\Inner\, Zeta\)   Archived\ (archive bit)   Empty\.
class TShellTreeTest : public TWindowTest {
protected:
    // The order matters: COM has to run before the shell is asked for anything, and Shell has to
    // exist before the root is built, because the expansion handler dereferences it.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        TWindowTest::SetUp();
        for (const wchar_t* folder : {L"Lights\\Outdoor\\Street", L"Lights\\Indoor", L"Catalog\\Dummy\\Inner",
                                      L"Catalog\\Zeta", L"Archived", L"Empty"}) {
            Scratch.MakeFolder(folder);
        }
        Scratch.Write(L"Lights\\a.ies", "IESNA91\r\n");
        SetFileAttributesW(Scratch.Path(L"Archived").c_str(), FILE_ATTRIBUTE_ARCHIVE);

        Tree = &Form->Make<TTreeView>();
        Tree->SetBounds(10, 10, 440, 300);
        Tree->SetImages(GetSystemImageList(SHIL_SMALL));
        Shell = std::make_unique<TShellFolderTree>(*Tree);
        // As the main window wires it: the user's expansion fills the node first.
        Tree->OnExpanding = [this](TTreeView& sender, TTreeNode* node, bool& allow) {
            // Keeps the Tag that the tree had during each expansion. The tests read from it who
            // caused the expansion: 0 for the user's click, another value for a walk by the code.
            TagsWhileExpanding.push_back(sender.Tag);
            Shell->ExpandShellNode(*node);
            allow = true;
        };
        Shell->BuildRoot();
    }

    // Shell goes first, since it works on the Tree that the window fixture takes down. The desktop
    // folder is a COM object and has to be released before CoUninitialize.
    void TearDown() override {
        Shell.reset();
        TWindowTest::TearDown();
        ReleaseDesktopFolder();
        CoUninitialize();
    }

    // The folder's path as the shell parses it, without the trailing backslash.
    std::wstring Folder(std::wstring_view name = {}) const { return ExcludeTrailingBackslashW(Scratch.Path(name)); }

    // The node of a folder below the scratch folder, opened on the way.
    TTreeNode& Open(std::wstring_view name = {}) {
        // The closing backslash marks the last name as a folder. ExpandToPath also takes a file's
        // path, and then it selects the folder that holds the file.
        Shell->ExpandToPath(Folder(name) + L"\\");
        TTreeNode* node = Tree->Selected();
        EXPECT_EQ(ParsingName(node), Folder(name));
        return *node;
    }

    // The scratch folder's list, and the shell's folder object for it.
    struct TBoundFolder {
        TItemIdList List;
        TComPtr<IShellFolder> Folder;
    };
    // The list is absolute, so it is bound from the desktop folder. A failed bind is reported but
    // does not stop the test; callers assert on Folder before they use it.
    TBoundFolder BindScratch() const {
        TBoundFolder bound{PidlFromPath(Folder()), {}};
        EXPECT_TRUE(SUCCEEDED(
            DesktopFolder().BindToObject(bound.List.Get(), nullptr, IID_IShellFolder, bound.Folder.ReceiveVoid())));
        return bound;
    }

    // Gives a readable text for a node without a list too, so a failed comparison prints something
    // useful.
    static std::wstring ParsingName(const TTreeNode* node) {
        return GetNodePidl(node) != nullptr ? PidlToParsingName(GetNodePidl(node)) : L"(none)";
    }

    // Lists the direct children in tree order and writes a child without a record as
    // "(placeholder)". One comparison thus checks names, order and whether the node was filled
    // yet.
    static std::vector<std::wstring> Captions(const TTreeNode& node) {
        std::vector<std::wstring> captions;
        for (TTreeNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
            captions.push_back(NodeRecord(child) != nullptr ? NodeRecord(child)->WideCaption : L"(placeholder)");
        }
        return captions;
    }

    // Passes over the placeholder, which has no record to read, and gives null when no caption
    // matches.
    static TTreeNode* Child(const TTreeNode& node, const std::wstring& caption) {
        for (TTreeNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (NodeRecord(child) != nullptr && NodeRecord(child)->WideCaption == caption) {
                return child;
            }
        }
        return nullptr;
    }

    // The point of a node's expand button on the screen, found by asking the tree what lies along its row.
    POINT ButtonOf(const TTreeNode& node) const {
        // Scans the middle line of the row pixel by pixel; a row from 20 to 36 is probed at y =
        // 28. The hit test writes its flags and item into the structure but leaves the point
        // alone, so the loop can go on counting in it.
        const RECT row = node.DisplayRect(false);
        TVHITTESTINFO test{};
        test.pt.y = (row.top + row.bottom) / 2;
        for (test.pt.x = row.left; test.pt.x < row.right; ++test.pt.x) {
            // Both conditions are needed: the point has to belong to this node and lie on its
            // button, not on its icon or text.
            if (TreeView_HitTest(Tree->Handle(), &test) == node.Handle() && (test.flags & TVHT_ONITEMBUTTON) != 0) {
                return Tree->ClientToScreen(test.pt);
            }
        }
        ADD_FAILURE() << "no button";
        return {};
    }

    TScratchFolder Scratch;
    TTreeView* Tree = nullptr;
    std::unique_ptr<TShellFolderTree> Shell;
    std::vector<std::intptr_t> TagsWhileExpanding;
};

TEST(SplitCaptionChain, TakesOnlyCaptionsThatASlashCloses) {
    // Text after the last slash is dropped: "Desktop/C:/Lights" gives two captions, and "Desktop"
    // none. Two slashes in a row give an empty caption between them, so the later captions keep
    // their level.
    const struct {
        const wchar_t* Chain;
        std::vector<std::wstring> Captions;
    } cases[] = {
        {L"Desktop/C:/Lights/", {L"Desktop", L"C:", L"Lights"}},
        {L"Desktop/C:/Lights", {L"Desktop", L"C:"}},
        {L"Desktop//Lights/", {L"Desktop", L"", L"Lights"}},
        {L"Desktop", {}},
        {L"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCaptionChain(c.Chain), c.Captions) << Narrow(c.Chain);
    }
}

TEST_F(TShellTreeTest, TheRootListsTheDesktopWithPlaceholders) {
    TTreeNode* root = Tree->FirstNode();
    ASSERT_NE(root, nullptr);
    // The desktop is the start of the shell's namespace, so its list has no entries and its direct
    // children have one each.
    EXPECT_TRUE(ItemIdCount(GetNodePidl(root)) == 0);
    EXPECT_EQ(root->NextSibling(), nullptr);
    ASSERT_GT(root->Count(), 0);
    // The desktop's children are listed, and those with subfolders hold a placeholder but were not opened.
    TTreeNode* computer = nullptr;
    // A child may hold one node at most, and that node must have no record. The variable keeps the
    // first child that has such a placeholder, which proves that at least one was found.
    for (TTreeNode* child = root->FirstChild(); child != nullptr; child = child->NextSibling()) {
        ASSERT_NE(NodeRecord(child), nullptr);
        EXPECT_EQ(ItemIdCount(GetNodePidl(child)), 1);
        EXPECT_LE(child->Count(), 1);
        if (child->Count() == 1) {
            EXPECT_EQ(NodeRecord(child->FirstChild()), nullptr);
            computer = computer != nullptr ? computer : child;
        }
    }
    EXPECT_NE(computer, nullptr) << "no desktop item has subfolders";
}

TEST_F(TShellTreeTest, TheUsersClickAndKeyOpenAFolderOnce) {
    TTreeNode& scratch = Open();
    EXPECT_TRUE(scratch.Expanded());
    EXPECT_EQ(Captions(scratch), (std::vector<std::wstring>{L"Archived", L"Catalog", L"Empty", L"Lights"}));
    TTreeNode* lights = Child(scratch, L"Lights");
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(Captions(*lights), std::vector<std::wstring>{L"(placeholder)"});
    EXPECT_FALSE(lights->Expanded());
    // Wine says that every folder has subfolders, so an empty one may hold a placeholder until it is opened.
    TTreeNode* empty = Child(scratch, L"Empty");
    EXPECT_LE(empty->Count(), 1);
    // Opening finds no subfolders, so the placeholder goes and nothing takes its place.
    Shell->OpenNode(*empty);
    EXPECT_EQ(empty->Count(), 0);

    // Lights is in view, so the two children that Catalog gets above it need no scrolling.
    ShowForm();
    Tree->SetFocus();
    lights->MakeVisible();
    TTreeNode* top = Tree->TopItem();
    TTreeNode* catalog = Child(scratch, L"Catalog");
    // Opening the scratch folder has already logged expansions; only the click's own may remain
    // for the check below.
    TagsWhileExpanding.clear();
    ClickMouse(ButtonOf(*catalog));
    // The click arrives through the message queue, so messages have to be pumped until the node
    // opens.
    ASSERT_TRUE(PumpUntil([&] { return catalog->Expanded(); }));
    // Sorted as the shell orders them.
    EXPECT_EQ(Captions(*catalog), (std::vector<std::wstring>{L"Dummy", L"Zeta"}));
    EXPECT_EQ(Captions(*Child(*catalog, L"Dummy")), std::vector<std::wstring>{L"(placeholder)"});
    EXPECT_EQ(ParsingName(Child(*catalog, L"Zeta")), Folder(L"Catalog\\Zeta"));
    EXPECT_EQ(Tree->TopItem(), top);
    // One entry of 0: the click raised a single expansion, and the tree was not marked as being
    // walked.
    EXPECT_EQ(TagsWhileExpanding, std::vector<std::intptr_t>{0});

    // The keys: Right opens the selected Lights, and Outdoor below it; the file is no folder. Closing and opening
    // again lists nothing anew.
    Tree->SetSelected(lights);
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return lights->Expanded(); }));
    EXPECT_EQ(Captions(*lights), (std::vector<std::wstring>{L"Indoor", L"Outdoor"}));
    TTreeNode* outdoor = Child(*lights, L"Outdoor");
    Tree->SetSelected(outdoor);
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return outdoor->Expanded(); }));
    // Kept as a pointer: if the same node is still the first child after closing and reopening,
    // the children were not listed again.
    TTreeNode* street = outdoor->FirstChild();
    ASSERT_NE(NodeRecord(street), nullptr);
    EXPECT_EQ(NodeRecord(street)->WideCaption, L"Street");
    PressKey(VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return !outdoor->Expanded(); }));
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return outdoor->Expanded(); }));
    EXPECT_EQ(outdoor->FirstChild(), street);
    EXPECT_TRUE(Errors.empty());
}

// Only the child without a record is the placeholder: a real folder named so is kept with what was opened below it.
TEST_F(TShellTreeTest, ARealFolderNamedDummyIsNoPlaceholder) {
    TTreeNode& catalog = Open(L"Catalog");
    EXPECT_EQ(Captions(catalog), (std::vector<std::wstring>{L"Dummy", L"Zeta"}));
    // Dummy sorts before Zeta, so it is the first child, the place where a placeholder would be.
    TTreeNode* dummy = catalog.FirstChild();
    EXPECT_EQ(NodeRecord(dummy)->WideCaption, L"Dummy");
    Shell->OpenNode(*dummy);
    ASSERT_EQ(Captions(*dummy), std::vector<std::wstring>{L"Inner"});

    // Closing and opening Catalog runs the fill's placeholder check once more, now with a real
    // first child of that name. The same pointer and the still open Inner show that it was left
    // alone.
    catalog.Collapse();
    Shell->OpenNode(catalog);
    EXPECT_EQ(catalog.FirstChild(), dummy);
    EXPECT_TRUE(dummy->Expanded());
    EXPECT_EQ(Captions(*dummy), std::vector<std::wstring>{L"Inner"});
}

// Two levels at once: the children get real children, and the grandchildren the placeholders.
TEST_F(TShellTreeTest, ADeeperFillListsTwoLevels) {
    TTreeNode& scratch = Open();
    // Open has filled the node already. Without this, the children found below could come from
    // that earlier fill and not from the two-level one.
    scratch.DeleteChildren();
    const TComPtr<IShellFolder> folder = BindNodeFolder(*NodeRecord(&scratch));
    ASSERT_TRUE(folder);
    Shell->EnumShellSubfolders(scratch, *folder.Get(), 2);
    TTreeNode* catalog = Child(scratch, L"Catalog");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(Captions(*catalog), (std::vector<std::wstring>{L"Dummy", L"Zeta"}));
    EXPECT_EQ(Captions(*Child(*catalog, L"Dummy")), std::vector<std::wstring>{L"(placeholder)"});
    EXPECT_EQ(ParsingName(Child(*catalog, L"Dummy")), Folder(L"Catalog\\Dummy"));
    // Dummy is listed from Catalog's own folder object. Had the second level kept the scratch
    // folder as its parent, the relative lists would be read against the wrong folder.
    EXPECT_NE(NodeRecord(Child(*catalog, L"Dummy"))->ParentFolder.Get(), folder.Get());
}

TEST_F(TShellTreeTest, OpeningAlongAPathAndItsCaptionChain) {
    // Building the root and earlier steps may have logged expansions, so the log starts empty for
    // this walk.
    TagsWhileExpanding.clear();
    Shell->ExpandToPath(Scratch.Path(L"Lights\\Outdoor\\Street\\none.ies"));
    TTreeNode* street = Tree->Selected();
    EXPECT_EQ(ParsingName(street), Folder(L"Lights\\Outdoor\\Street"));
    for (TTreeNode* up = street; up != nullptr; up = up->Parent()) {
        // Street has no subfolders and cannot stay expanded, hence the second condition.
        EXPECT_TRUE(up->Expanded() || up->Count() == 0) << ParsingName(up);
    }
    EXPECT_FALSE(TagsWhileExpanding.empty());
    // The walk marks the tree while it opens nodes, so no expansion in the log saw 0. The mark has
    // to be gone afterwards, or the user's next click would look like part of a walk.
    EXPECT_EQ(std::count(TagsWhileExpanding.begin(), TagsWhileExpanding.end(), 0), 0);
    EXPECT_EQ(Tree->Tag, 0);

    // The settings keep the captions; a rebuilt tree opens along them to the same folder.
    const std::wstring chain = CaptionChainOf(street);
    EXPECT_TRUE(chain.ends_with(L"/Lights/Outdoor/Street/")) << chain;
    // The root is level 0 and has a caption in the chain too, so a node at level 5 gives six
    // captions.
    EXPECT_EQ(SplitCaptionChain(chain).size(), static_cast<std::size_t>(street->Level() + 1));
    Shell->BuildRoot();
    Shell->ExpandToNamePath(chain);
    EXPECT_EQ(ParsingName(Tree->Selected()), Folder(L"Lights\\Outdoor\\Street"));
    EXPECT_EQ(Tree->Tag, 0);

    // A chain that leaves the tree stops where it left it; a wrong second caption stops at the root.
    Shell->ExpandToNamePath(chain.substr(0, chain.size() - 7) + L"Lane/");
    // "Street/" has seven characters, so the chain that was tried ends in "/Outdoor/Lane/".
    // Outdoor still matches and Lane does not, which leaves Outdoor selected.
    EXPECT_EQ(ParsingName(Tree->Selected()), Folder(L"Lights\\Outdoor"));
    Shell->ExpandToNamePath(L"Desktop/No such place/");
    // "Desktop" matches the root and the next caption matches none of its children, so the root is
    // what stays selected.
    EXPECT_EQ(Tree->Selected(), Tree->FirstNode());

    // A file's list leaves the tree of folders at its folder; a folder that does not parse changes nothing.
    Shell->ExpandToPidl(PidlFromPath(Scratch.Path(L"Lights\\a.ies")).Get());
    EXPECT_EQ(ParsingName(Tree->Selected()), Folder(L"Lights"));
    // Missing does not exist, so the folder part gives no list and the selection from the step
    // before stays.
    Shell->ExpandToPath(Scratch.Path(L"Lights\\Missing\\b.ies"));
    EXPECT_EQ(ParsingName(Tree->Selected()), Folder(L"Lights"));
    EXPECT_TRUE(IsParsableNode(Tree->Selected()));
    EXPECT_FALSE(IsParsableNode(nullptr));
}

// With single expansion, setting the top node closes every branch above the selection: a walk and an expansion
// must not close what they open.
TEST_F(TShellTreeTest, SingleExpansionKeepsTheBranchAWalkOpens) {
    // The style is added to the live control, after the root was built, and the other style bits
    // are kept.
    SetWindowLongPtrW(Tree->Handle(), GWL_STYLE, GetWindowLongPtrW(Tree->Handle(), GWL_STYLE) | TVS_SINGLEEXPAND);
    TTreeNode& street = Open(L"Lights\\Outdoor\\Street");
    // Expanding the node that is already selected must move neither the selection nor the branch
    // above it.
    Shell->ExpandShellNode(street);
    EXPECT_EQ(Tree->Selected(), &street);
    for (TTreeNode* up = street.Parent(); up != nullptr; up = up->Parent()) {
        EXPECT_TRUE(up->Expanded()) << ParsingName(up);
    }
    // The style must still be there at the end, whatever the walk does to the control in between.
    EXPECT_NE(GetWindowLongPtrW(Tree->Handle(), GWL_STYLE) & TVS_SINGLEEXPAND, 0);
}

TEST_F(TShellTreeTest, SavedStateComesBackInARebuiltTree) {
    // Three walks leave several branches open at once, with Lights selected last. Lights is opened
    // again by its own walk, so the state must not list it twice.
    Open(L"Lights\\Outdoor");
    Open(L"Catalog\\Dummy");
    TTreeNode& lights = Open(L"Lights");
    // Scrolls the scratch folder's node towards the top, so that the first visible row is part of
    // the state too.
    Tree->SetTopItem(lights.Parent());
    ShowForm();

    // Taken while the nodes are alive. BuildRoot replaces the tree's nodes, so from there on only
    // lists and names are compared, not the old node references.
    const TTreeState saved = Shell->SaveTreeState();
    EXPECT_TRUE(SameItem(saved.Selected.Get(), GetNodePidl(&lights)));
    std::vector<std::wstring> expanded;
    for (const TItemIdList& list : saved.Expanded) {
        expanded.push_back(PidlToParsingName(list.Get()));
    }
    for (const wchar_t* folder : {L"", L"Lights", L"Lights\\Outdoor", L"Catalog", L"Catalog\\Dummy"}) {
        // Exactly one entry for each open folder: a missing one would stay closed after the
        // restore, and a second one would be a needless walk.
        EXPECT_EQ(std::count(expanded.begin(), expanded.end(), Folder(folder)), 1) << folder;
    }
    const std::wstring top = ParsingName(Tree->TopItem());

    Shell->BuildRoot();
    // The rebuilt tree has not reached Lights yet, so finding it afterwards is the work of the
    // restore.
    EXPECT_EQ(FindTreeNodeByPidl(*Tree, saved.Selected.Get()), nullptr);
    Shell->RestoreTreeState(saved);
    EXPECT_EQ(ParsingName(Tree->Selected()), Folder(L"Lights"));
    EXPECT_TRUE(Tree->Selected()->Expanded());
    EXPECT_EQ(ParsingName(Tree->TopItem()), top);
    const TTreeState again = Shell->SaveTreeState();
    // Sizes first, because the loop uses one index for both vectors. The comparison is by
    // position, so the order of the open folders has to come back as well.
    ASSERT_EQ(again.Expanded.size(), saved.Expanded.size());
    for (std::size_t i = 0; i < saved.Expanded.size(); ++i) {
        EXPECT_TRUE(SameItem(again.Expanded[i].Get(), saved.Expanded[i].Get())) << expanded[i];
    }

    // An empty state opens the root and selects it.
    Shell->RestoreTreeState(TTreeState{});
    EXPECT_EQ(Tree->Selected(), Tree->FirstNode());
}

TEST(FolderFilter, EmptyDrivesByTheThreeStates) {
    struct TCase {
        SFGAOF Attributes;
        TEmptyDrives Mode;
        bool OnDesktop;
        bool Hidden;
    };
    // An item without attributes counts as empty. Keep shows it and Hide drops it, while
    // HideOnDesktop drops it only when OnDesktop is true. The last case has SFGAO_FOLDER set, so
    // even Hide leaves it in the list.
    const TCase cases[] = {
        {0, TEmptyDrives::Keep, true, false},
        {0, TEmptyDrives::Hide, false, true},
        {0, TEmptyDrives::HideOnDesktop, true, true},
        {0, TEmptyDrives::HideOnDesktop, false, false},
        {SFGAO_FOLDER, TEmptyDrives::Hide, true, false},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(IsHiddenEmptyItem(test.Attributes, test.Mode, test.OnDesktop), test.Hidden)
            << static_cast<int>(test.Mode) << " " << test.OnDesktop;
    }
}

// Hands out given items, in order, as a folder's enumeration would.
class TGivenItems : public IEnumIDList {
public:
    // Stores the pointers only; the lists they point to have to live as long as the enumeration.
    explicit TGivenItems(std::vector<const ITEMIDLIST*> items) : items_(std::move(items)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IEnumIDList) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    // Never deletes the object, which lives on the test's stack. The count starts at 1 for that
    // holder and serves only to show whether a reference was left behind.
    ULONG STDMETHODCALLTYPE Release() override { return --count_; }
    // Hands out one item per call. Another count, or the end of the items, gives S_FALSE and
    // leaves the outputs untouched.
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, ITEMIDLIST** items, ULONG* fetched) override {
        if (wanted != 1 || next_ >= items_.size()) {
            return S_FALSE;
        }
        // A fresh copy, released from its holder, because the caller of an enumeration owns and
        // frees what it gets.
        items[0] = CopyItemIdList(items_[next_++]).Release();
        if (fetched != nullptr) {
            *fetched = 1;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumIDList**) override { return E_NOTIMPL; }

    // Besides the one that the test holds.
    ULONG OtherReferences() const { return count_ - 1; }

private:
    std::vector<const ITEMIDLIST*> items_;
    std::size_t next_ = 0;
    ULONG count_ = 1;
};

// A copy of an item's list whose file data claims other attributes. Simple file-system items keep the attributes in
// a word after the type, size, date and time.
TItemIdList WithAttributes(const ITEMIDLIST* item, WORD attributes) {
    // The first entry is the one changed, so the list passed in should be a single item, such as
    // ILFindLastID gives. Byte 12 counts from the start of the entry, its length word included,
    // and the entry has to be at least 14 bytes long.
    TItemIdList copy = CopyItemIdList(item);
    std::memcpy(reinterpret_cast<BYTE*>(copy.Get()) + 12, &attributes, sizeof attributes);
    return copy;
}

// Runs the real enumeration over the given items and keeps the captions in the order in which they
// come out. The lists behind the items stay the caller's.
std::vector<std::wstring> ListedNames(IShellFolder& folder, const ITEMIDLIST* folderList,
                                      std::vector<const ITEMIDLIST*> items, const TFolderFilter& filter) {
    TGivenItems given(std::move(items));
    std::vector<std::wstring> names;
    for (const TShellChild& child : EnumShellFolder(folder, folderList, given, filter)) {
        names.push_back(child.Record->WideCaption);
    }
    return names;
}

// Wine keeps no archive bit on directories and lists no archive among the folders, so the items are given here.
TEST_F(TShellTreeTest, HidingZipFoldersKeepsArchivedDirectories) {
    const TBoundFolder scratch = BindScratch();
    ASSERT_TRUE(scratch.Folder);
    const TItemIdList archivedList = PidlFromPath(Folder(L"Archived"));
    // Both bits together are the case that matters: a directory that has the archive bit but is no
    // archive file.
    const TItemIdList archived =
        WithAttributes(ILFindLastID(archivedList.Get()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY);
    // Makes sure that the shell reads the changed word back as the item's attributes. Otherwise
    // the filter would be tested with attributes that it never sees.
    WIN32_FIND_DATAW data{};
    ASSERT_TRUE(
        SUCCEEDED(SHGetDataFromIDListW(scratch.Folder.Get(), archived.Get(), SHGDFIL_FINDDATA, &data, sizeof data)));
    ASSERT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY));
    const TItemIdList fileList = PidlFromPath(Scratch.Write(L"pack.zip", "PK"));
    // The archive bit without the directory bit, which is how a packed file differs from the
    // directory above.
    const TItemIdList pack = WithAttributes(ILFindLastID(fileList.Get()), FILE_ATTRIBUTE_ARCHIVE);

    const std::vector<const ITEMIDLIST*> items{archived.Get(), pack.Get()};
    // The same two items go through twice. With the first member false both are listed; with true
    // only pack.zip goes, since Archived has the directory bit.
    EXPECT_EQ(ListedNames(*scratch.Folder.Get(), scratch.List.Get(), items, {false, TEmptyDrives::Hide}),
              (std::vector<std::wstring>{L"Archived", L"pack.zip"}));
    EXPECT_EQ(ListedNames(*scratch.Folder.Get(), scratch.List.Get(), items, {true, TEmptyDrives::Hide}),
              std::vector<std::wstring>{L"Archived"});

    struct TCase {
        bool HaveFindData;
        DWORD FileAttributes;
        SFGAOF ShellAttributes;
        bool Zip;
    };
    // With find data, the archive bit counts only without the directory bit. Without find data the
    // file attributes are ignored, as the third case shows. SFGAO_FOLDER together with
    // SFGAO_STREAM makes a zip even when the file attributes say directory.
    const TCase cases[] = {
        {true, FILE_ATTRIBUTE_ARCHIVE, SFGAO_FOLDER, true},
        {true, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY, SFGAO_FOLDER, false},
        {false, FILE_ATTRIBUTE_ARCHIVE, SFGAO_FOLDER, false},
        {true, FILE_ATTRIBUTE_DIRECTORY, SFGAO_FOLDER | SFGAO_STREAM, true},
        {false, 0, SFGAO_FOLDER, false},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(IsZipItem(test.HaveFindData, test.FileAttributes, test.ShellAttributes), test.Zip)
            << test.HaveFindData << " " << test.FileAttributes << " " << test.ShellAttributes;
    }
}

// The shell here describes even made-up items, so the refusal is the describer's; the rest is the real shell.
bool DescribeAllButCatalog(const ITEMIDLIST* absolute, SHFILEINFOW& info) {
    // The backslash in the comparison makes sure that the whole last name is Catalog, not just its
    // end. The real description runs first, so info may be filled even for the item that is
    // refused.
    return DescribeShellItem(absolute, info) && !PidlToParsingName(absolute).ends_with(L"\\Catalog");
}

TEST_F(TShellTreeTest, AnItemTheShellCannotDescribeIsPassedOver) {
    const TBoundFolder scratch = BindScratch();
    ASSERT_TRUE(scratch.Folder);
    const TItemIdList archived = PidlFromPath(Folder(L"Archived"));
    const TItemIdList catalog = PidlFromPath(Folder(L"Catalog"));
    const TItemIdList lights = PidlFromPath(Folder(L"Lights"));

    // Catalog stands in the middle, so the test can tell passing over one item from stopping at
    // it: Lights must still come out.
    TGivenItems items({ILFindLastID(archived.Get()), ILFindLastID(catalog.Get()), ILFindLastID(lights.Get())});
    const std::vector<TShellChild> children =
        EnumShellFolder(*scratch.Folder.Get(), scratch.List.Get(), items, {}, DescribeAllButCatalog);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Record->WideCaption, L"Archived");
    EXPECT_EQ(children[1].Record->WideCaption, L"Lights");
    EXPECT_TRUE(children[1].HasSubfolders);
    // The absolute list is the folder's list joined with the item, and must name the same folder
    // that parsing its path gives.
    EXPECT_TRUE(SameItem(children[1].Record->AbsPidl.Get(), lights.Get()));
    EXPECT_EQ(children[1].Record->ParentFolder.Get(), scratch.Folder.Get());
    // The relative list holds the last entry alone, so its size equals that of the single item and
    // not of the whole path.
    EXPECT_EQ(ItemIdListSize(children[1].Record->RelPidl.Get()), ItemIdListSize(ILFindLastID(lights.Get())));
    // Whatever references the enumeration took on the items, it has to give back before it
    // returns.
    EXPECT_EQ(items.OtherReferences(), 0u);
}

TEST_F(TShellTreeTest, FolderPathsByLevel) {
    const TItemIdList lights = PidlFromPath(Folder(L"Lights"));
    // Lights is an ordinary directory, so at this level both texts are its full path.
    const TvclPath deep = GetVclPath(lights.Get(), 5);
    EXPECT_EQ(deep.DisplayPath, Folder(L"Lights"));
    EXPECT_EQ(deep.ParsingName, Folder(L"Lights"));

    TItemIdList computer;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.Receive())));
    // The computer folder is no directory: its parsing name is a class identifier behind two
    // colons. That is no text to show, so DisplayPath falls back on the editing name, at level 1
    // as well as at 2.
    const TvclPath virtualFolder = GetVclPath(computer.Get(), 2);
    EXPECT_TRUE(virtualFolder.ParsingName.starts_with(L"::{")) << virtualFolder.ParsingName;
    EXPECT_EQ(virtualFolder.DisplayPath, PidlToEditingName(computer.Get()));
    EXPECT_EQ(GetVclPath(computer.Get(), 1).DisplayPath, PidlToEditingName(computer.Get()));
}

// A plain tree: Root > Parent > Selected > First .. Fourth.
TEST_F(TShellTreeTest, ListRowsToTreeNodes) {
    // Empties the shell's tree first. The nodes added here are plain ones without records, as the
    // mapping needs only their places in the tree.
    Shell->ClearShellTree();
    TTreeNode& root = Tree->Add(nullptr, L"Root");
    TTreeNode& parent = Tree->Add(&root, L"Parent");
    TTreeNode& selected = Tree->Add(&parent, L"Selected");
    std::vector<TTreeNode*> children;
    for (const wchar_t* name : {L"First", L"Second", L"Third", L"Fourth"}) {
        children.push_back(&Tree->Add(&selected, name));
    }
    // With the parent row, the rows are: parent, four folders, then files from row 5.
    struct TCase {
        int Row;
        TRowTarget Target;
        bool ParentRow;
        TTreeNode* Expected;
    };
    // With the parent row, row 3 is the third folder, children[2], because row 0 is the parent;
    // without it, row 3 is children[3]. Row -1 means no row: Open takes the first child and Shown
    // stays at the selected node. On a file's row Open gives null, and Shown gives the folder that
    // holds the file.
    const TCase cases[] = {
        {-1, TRowTarget::Open, true, children[0]}, {-1, TRowTarget::Shown, true, &selected},
        {0, TRowTarget::Open, true, &parent},      {0, TRowTarget::Shown, true, &selected},
        {3, TRowTarget::Open, true, children[2]},  {3, TRowTarget::Shown, true, children[2]},
        {4, TRowTarget::Open, true, children[3]},  {5, TRowTarget::Shown, true, &selected},
        {5, TRowTarget::Open, true, nullptr},      {0, TRowTarget::Open, false, children[0]},
        {3, TRowTarget::Open, false, children[3]},
    };
    for (const TCase& test : cases) {
        // The last argument counts the rows before the files: 5 with the parent row and four
        // folders, 4 with the folders alone.
        EXPECT_EQ(ListRowToTreeNode(test.Row, &selected, test.Target, test.ParentRow, test.ParentRow ? 5 : 4),
                  test.Expected)
            << test.Row << " " << static_cast<int>(test.Target) << " " << test.ParentRow;
    }
    // The root has no parent, so it shows no parent row.
    EXPECT_EQ(ListRowToTreeNode(0, &root, TRowTarget::Open, true, 1), &parent);
    // Without a node there are no children to index, so the answer is null and not a crash.
    EXPECT_EQ(ListRowToTreeNode(0, nullptr, TRowTarget::Open, true, 1), nullptr);
}

// Counts the blocks of the COM task allocator, which holds every item identifier list, that are alive.
class TLiveBlocks : public IMallocSpy {
public:
    // Gives out the object without counting, and AddRef and Release return fixed numbers: the spy
    // lives in the test's scope and must be revoked before that scope ends.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
    void* STDMETHODCALLTYPE PostAlloc(void* block) override {
        // A failed allocation gives null, which is no block and must not count as alive.
        if (block != nullptr) {
            Live.insert(block);
        }
        return block;
    }
    void* STDMETHODCALLTYPE PreFree(void* block, BOOL) override {
        // Taken out before the memory is freed, since the allocator may hand out the same address
        // again. Erasing a block that was made before the spy came does nothing.
        Live.erase(block);
        return block;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* block, SIZE_T size, void** newBlock, BOOL) override {
        // A resized block may move, so its old address leaves the set and the new one enters in
        // PostRealloc. The flag carries over whether the block was known; one made before the spy
        // came stays uncounted.
        reallocating_ = Live.erase(block) != 0;
        *newBlock = block;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* block, BOOL) override {
        if (reallocating_ && block != nullptr) {
            Live.insert(block);
        }
        return block;
    }
    void* STDMETHODCALLTYPE PreGetSize(void* block, BOOL) override { return block; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* block, BOOL) override { return block; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int result) override { return result; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

    // Only blocks made while the spy watches.
    std::set<void*> Live;

private:
    bool reallocating_ = false;
};

TEST_F(TShellTreeTest, EveryListComesBackToTheAllocator) {
    // A first round fills what the shell keeps for itself.
    Open(L"Lights\\Outdoor");
    Shell->BuildRoot();
    TLiveBlocks spy;
    ASSERT_TRUE(SUCCEEDED(CoRegisterMallocSpy(&spy)));
    {
        // Exercises the operations that make or copy lists: walks, saving, rebuilding, restoring
        // and the caption chain. The inner scope ends the life of the saved state before the count
        // is taken.
        Open(L"Lights\\Outdoor");
        Open(L"Catalog\\Dummy");
        const TTreeState saved = Shell->SaveTreeState();
        Shell->BuildRoot();
        Shell->RestoreTreeState(saved);
        Shell->ExpandToNamePath(CaptionChainOf(Tree->Selected()));
        // Guards the test itself: with an empty set here, the spy would be seeing nothing and a
        // final count of 0 would prove nothing.
        EXPECT_FALSE(spy.Live.empty());
        Shell->ClearShellTree();
    }
    // Copied while the spy is still registered; the comparison comes after it is revoked, so a
    // failure cannot leave it registered behind the test.
    const std::size_t live = spy.Live.size();
    CoRevokeMallocSpy();
    EXPECT_EQ(live, 0u);
}

} // namespace
