/*
 * Drives the main window's list through buttons, keys, drops and header clicks, then compares the
 * engine's file order with the rows and the selection. An added path comes from the fake services,
 * is judged by the fake dispatcher, and becomes a row through a posted message. Tests must
 * therefore pump before looking, and after a folder scan or a drop they must join the workers
 * first. The sort rule is also tested without a window, by passing hand-built entries to
 * SortsBefore.
 */
#include "tests/shell/main/main_window_fixture.h"

namespace {

// Shown both for a document with protection set and for a file the dispatcher has no entry for.
constexpr int kTextNotAcceptable = 250;

}  // namespace

TEST_F(MainWindowTest, AddFileAcceptsOnlyReadableAppleWorksDocuments) {
    Open();
    AddDocument("a.cwk");
    AddDocument("a.cwk");  // already listed: ignored silently
    scratch.Write("docs/locked.cwk");
    // Must be set before the click, since the answer decides whether the file gets into the list.
    dispatcher.documents["locked.cwk"].protection = 1;
    services.fileAnswer = scratch.Wide("docs/locked.cwk");
    Click(L"btnAddFile");
    services.fileAnswer = scratch.Wide("docs/unknown.txt");
    Click(L"btnAddFile");
    services.fileAnswer.reset();  // cancelled
    Click(L"btnAddFile");
    Pump();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk"}));
    EXPECT_EQ(List()->GetCount(), 1);
    // Two messages for five further attempts would be too many to explain loosely: they belong to
    // locked.cwk and unknown.txt, while the repeated file and the cancelled dialog stay silent.
    EXPECT_EQ(services.MessageIds(), (std::vector<int>{kTextNotAcceptable, kTextNotAcceptable}));
    EXPECT_EQ(services.messages[0].titleId, 190);
}

TEST_F(MainWindowTest, AddFolderScansItOnAWorker) {
    Open();
    for (const char* name : {"x.cwk", "y.cwk"}) {
        scratch.Write(std::string("folder/") + name);
        dispatcher.documents[name] = {};
    }
    scratch.Write("folder/notes.txt");
    services.folderAnswer = scratch.Wide("folder");
    Click(L"btnAddFolder");
    Settle();
    std::vector<std::wstring> names = Names();
    // Sorted first, so the test does not depend on the order in which the scan finds the files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"x.cwk", L"y.cwk"}));
    EXPECT_EQ(List()->GetCount(), 2);
    EXPECT_TRUE(Find(L"btnAddFile")->IsMouseEnabled()) << "the scan gives the controls back";
}

TEST_F(MainWindowTest, ASecondDropWaitsForTheFirst) {
    Open();
    scratch.Write("drop/a.cwk");
    scratch.Write("drop/b.cwk");
    dispatcher.documents["a.cwk"] = {};
    dispatcher.documents["b.cwk"] = {};
    // The number is the drop handle: sending WM_DROPFILES with 1 or 2 as its WPARAM selects the
    // matching list of paths.
    services.drops[1] = {scratch.Wide("drop/a.cwk")};
    services.drops[2] = {scratch.Wide("drop/b.cwk")};
    LRESULT second = -1;
    dispatcher.before_text = nullptr;
    // The first drop is held in its kind detection until the second drop has been offered.
    std::mutex gate;
    gate.lock();
    // The test thread holds the gate, so the worker blocks here while the second drop is sent. The
    // window therefore refuses drops at a known moment and not by lucky timing.
    dispatcher.before_kind = [&gate](const std::string&) { std::lock_guard wait(gate); };
    EXPECT_EQ(UiHeadless::Send(window->GetHWND(), WM_DROPFILES, 1), 1);
    EXPECT_FALSE(UiHeadless::AcceptsDrops(window->GetHWND()));
    second = UiHeadless::Send(window->GetHWND(), WM_DROPFILES, 2);
    // Has to come before Settle, which joins the workers: one still waiting at the gate would
    // never finish. Settle in turn ends the workers' use of the gate before it goes out of scope.
    gate.unlock();
    Settle();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(services.dropsTaken, 2) << "the refused drop's handle is released too";
    EXPECT_TRUE(UiHeadless::AcceptsDrops(window->GetHWND()));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk"}));
}

TEST_F(MainWindowTest, RemoveAndRemoveAll) {
    Open();
    AddDocument("a.cwk");
    AddDocument("b.cwk");
    AddDocument("c.cwk");
    Click(L"btnRemoveSel");  // nothing selected
    List()->SelectItem(1);
    Click(L"btnRemoveSel");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk", L"c.cwk"}));
    EXPECT_EQ(List()->GetCount(), 2);
    List()->SelectItem(0);
    Key(VK_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"c.cwk"}));
    Click(L"btnRemoveAll");
    EXPECT_EQ(engine.files.Count(), 0u);
    EXPECT_EQ(List()->GetCount(), 0);
}

TEST_F(MainWindowTest, UpAndDownMoveTheSelectedEntry) {
    Open();
    AddDocument("a.cwk");
    AddDocument("b.cwk");
    AddDocument("c.cwk");
    List()->SelectItem(1);
    Click(L"btnUp");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"b.cwk", L"a.cwk", L"c.cwk"}));
    EXPECT_EQ(List()->GetCurSel(), 0);
    Click(L"btnUp");  // at the top already
    // The menu command does the same as the Down button. From b, a, c it gives a, b, c, and the
    // button then gives a, c, b, with the selection following b from row 0 to 2.
    window->PaintManager().SendNotify(List(), L"menu_Down");
    Click(L"btnDown");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk", L"c.cwk", L"b.cwk"}));
    EXPECT_EQ(List()->GetCurSel(), 2);
    Click(L"btnDown");  // at the bottom already
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk", L"c.cwk", L"b.cwk"}));
}

TEST_F(MainWindowTest, KeysMoveOnlyTheSelection) {
    Open();
    AddDocument("a.cwk");
    AddDocument("b.cwk");
    Key(VK_DOWN);
    EXPECT_EQ(List()->GetCurSel(), 0) << "Down without a selection selects the first row";
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(List()->GetCurSel(), 1);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(List()->GetCurSel(), 0);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"a.cwk", L"b.cwk"}));
}

TEST_F(MainWindowTest, DoubleClickOpensTheDocumentWithTheShell) {
    Open();
    AddDocument("a.cwk");
    // Rows need a layout pass before their positions can be used as mouse coordinates.
    window->PaintManager().UpdateLayout();
    const UiRect& row = List()->GetItemAt(0)->GetPos();
    UiHeadless::Send(window->GetHWND(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(row.left + 10, row.top + 5));
    UiHeadless::Send(window->GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(row.left + 10, row.top + 5));
    EXPECT_EQ(services.opened, (std::vector<std::wstring>{scratch.Wide("docs/a.cwk")})) << "no doubled separator";
}

TEST_F(MainWindowTest, HeaderClicksSortFirstDescendingThenAscending) {
    Open();
    AddDocument("apple.cwk", "one");
    AddDocument("Banana.cwk", "one");
    Click(L"hbtnFilename");
    // The comparison is by character code: 'a' is 97 and 'B' is 66, so descending order puts apple
    // first.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"apple.cwk", L"Banana.cwk"})) << "lower case sorts above capitals";
    Click(L"hbtnFilename");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Banana.cwk", L"apple.cwk"}));
}

TEST(ListSort, NamesEqualIgnoringCaseFallBackToTheFolderAscending) {
    quillmark::FileEntry b{L"Report.cwk", L"C:\\b\\", L"Unencrypted", L"", L"Waiting conversion"};
    quillmark::FileEntry a{L"report.cwk", L"C:\\a\\", L"Unencrypted", L"", L"Waiting conversion"};
    for (bool descending : {false, true}) {
        EXPECT_TRUE(SortsBefore(SortField::Name, descending, a, b));
        EXPECT_FALSE(SortsBefore(SortField::Name, descending, b, a));
    }
}

TEST(ListSort, StateAndStatusTiesUseTheAscendingNameOrder) {
    quillmark::FileEntry x{L"x.cwk", L"C:\\", L"Unencrypted", L"", L"Success!"};
    quillmark::FileEntry y{L"y.cwk", L"C:\\", L"Unencrypted", L"", L"Failed!"};
    for (bool descending : {false, true}) {
        // Equal states fall back to the name, and x stays ahead of y even when descending.
        EXPECT_TRUE(SortsBefore(SortField::EncryptState, descending, x, y));
    }
    // The statuses differ here, so the direction counts: "Failed!" precedes "Success!" ascending
    // and follows it descending.
    EXPECT_TRUE(SortsBefore(SortField::Status, false, y, x));
    EXPECT_TRUE(SortsBefore(SortField::Status, true, x, y));
    auto entry = [](const wchar_t* name, const wchar_t* folder) {
        return quillmark::FileEntry{name, folder, L"Unencrypted", L"", L""};
    };
    EXPECT_TRUE(SortsBefore(SortField::Folder, true, entry(L"b", L"D:\\"), entry(L"a", L"C:\\")));
    EXPECT_TRUE(SortsBefore(SortField::Folder, true, entry(L"a", L"c:\\"), entry(L"b", L"C:\\")))
        << "folders equal ignoring case: name ascending";
}

TEST_F(MainWindowTest, RowsPostedBeforeARebuildAddNothingAfterIt) {
    Open();
    scratch.Write("docs/a.cwk");
    dispatcher.documents["a.cwk"] = {};
    services.fileAnswer = scratch.Wide("docs/a.cwk");
    Click(L"btnAddFile");  // its row is still on its way
    // Send handles the rebuild at once, ahead of the row message still in the queue. Pump then
    // delivers that row to a list that has been emptied, and it must be dropped.
    UiHeadless::Send(window->GetHWND(), WM_RELOADSKIN);
    Pump();
    EXPECT_EQ(engine.files.Count(), 0u);
    EXPECT_EQ(List()->GetCount(), 0);
}
