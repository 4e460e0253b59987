/*
 * Drives the main window through its start button and checks when a run is refused, what the
 * window allows while it is busy, and how it returns to idle. Refusals are checked right after the
 * click, through the recorded message ids. For a real run, dispatcher.before_text is the way in:
 * it is called as a document is about to be converted, so a test can look at the window or act on
 * it in mid-run. Results are read after Settle().
 */
#include <atomic>

#include "tests/shell/main/main_window_fixture.h"

namespace {

// Text ids as the window passes them to ShowMessage. The tests compare ids, so a change of wording
// or language does not affect them.
constexpr int kTextNoOutputPath = 244;
constexpr int kTextEmptyList = 245;
constexpr int kTextNotDecrypted = 246;
constexpr int kTextSuccess = 166;

}  // namespace

TEST_F(MainWindowTest, StartRefusesWithoutOutputFolderOrDocuments) {
    Open();
    // With no document listed, this click gives the first of the two expected ids.
    Click(L"btnExcute");
    Find<CComboUI>(L"cmbFolderSet")->SelectItem(3);  // "Specified folder" is no folder
    // A listed document gets the second click past the empty-list refusal, so that it reaches the
    // check of the output folder.
    AddDocument("a.cwk");
    Click(L"btnExcute");
    EXPECT_EQ(services.MessageIds(), (std::vector<int>{kTextEmptyList, kTextNoOutputPath}));
    EXPECT_EQ(services.messages[0].titleId, 217);
    EXPECT_EQ(window->IsRunning().load(), 0);
}

TEST_F(MainWindowTest, StartRefusesWhileARowStillNeedsDecrypting) {
    Open();
    AddDocument("a.cwk");
    // One locked row is enough to stop the whole run: the dispatcher gets no call for a.cwk
    // either.
    quillmark::FileEntry locked;
    locked.name = L"locked.cwk";
    locked.folder = scratch.Wide("docs") + L"/";
    locked.encrypt_state = L"Encrypted";
    quillmark::AddFileEntry(engine.files, *window, locked);
    Pump();
    Click(L"btnExcute");
    EXPECT_EQ(services.MessageIds(), (std::vector<int>{kTextNotDecrypted}));
    EXPECT_TRUE(dispatcher.text_calls.empty());
}

TEST_F(MainWindowTest, ARunConvertsInListOrderWithTheWindowBusyAndEndsIdle) {
    Open();
    AddDocument("one.cwk");
    AddDocument("two.cwk");
    // A copy of the window's state in mid-run. It has to be taken inside the hook, because the run
    // restores these values when it ends.
    struct Seen {
        std::wstring caption;
        bool listTakesMouse, addTakesMouse, startTakesMouse, closeEnabled, menuTakesMouse;
        std::wstring status;
    };
    std::vector<Seen> seen;
    // Called once per document, so two documents give two snapshots. The status is read from row 0
    // each time, which is the document in work only in seen[0].
    dispatcher.before_text = [&](const std::string&) {
        seen.push_back({Find(L"btnExcute")->GetText(), Find(L"filelist")->IsMouseEnabled(),
                        Find(L"btnAddFile")->IsMouseEnabled(), Find(L"btnExcute")->IsMouseEnabled(),
                        Find(L"closebtn")->IsEnabled(), Find(L"menubtn")->IsMouseEnabled(),
                        engine.files.At(0)->status});
    };
    Click(L"btnExcute");
    Settle();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, L"Cancel");
    EXPECT_FALSE(seen[0].listTakesMouse);
    EXPECT_FALSE(seen[0].addTakesMouse);
    EXPECT_TRUE(seen[0].startTakesMouse) << "the start button cancels during a run";
    // The close button is disabled outright, whereas the list and the add button only lose the
    // mouse.
    EXPECT_FALSE(seen[0].closeEnabled);
    EXPECT_TRUE(seen[0].menuTakesMouse);
    EXPECT_EQ(seen[0].status, L"Converting");
    EXPECT_EQ(dispatcher.text_calls[0].source_path, scratch.path().string() + "/docs/one.cwk");
    EXPECT_EQ(scratch.Read("Desktop/one.txt"), "text of one.cwk");
    EXPECT_EQ(scratch.Read("Desktop/two.txt"), "text of two.cwk");

    EXPECT_EQ(services.MessageIds().back(), kTextSuccess);
    EXPECT_EQ(Find(L"btnExcute")->GetText(), L"Start");
    EXPECT_TRUE(Find(L"filelist")->IsMouseEnabled());
    EXPECT_TRUE(Find(L"closebtn")->IsEnabled());
    // Column 2 shows the status, which goes from Converting back to the waiting text when the run
    // is over.
    EXPECT_EQ(Cell(0, 2), L"Waiting conversion");
    EXPECT_EQ(Cell(1, 2), L"Waiting conversion");
    EXPECT_EQ(window->IsRunning().load(), 0);
}

TEST_F(MainWindowTest, ASecondClickCancelsBeforeTheNextDocument) {
    Open();
    AddDocument("one.cwk");
    AddDocument("two.cwk");
    AddDocument("three.cwk");
    std::vector<std::wstring> captions;
    // The second click comes from inside the first document's turn. one.cwk is still converted,
    // but two.cwk and three.cwk are never dispatched, which leaves one text call.
    dispatcher.before_text = [&](const std::string& path) {
        if (path.ends_with("one.cwk")) {
            Click(L"btnExcute");
            captions.push_back(Find(L"btnExcute")->GetText());
        }
    };
    Click(L"btnExcute");
    Settle();
    EXPECT_EQ(dispatcher.text_calls.size(), 1u);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Cancel"})) << "the caption stays until the runner ends";
    EXPECT_EQ(Find(L"btnExcute")->GetText(), L"Start");
}

TEST_F(MainWindowTest, ListIsNotChangedUnderARun) {
    Open();
    AddDocument("one.cwk");
    AddDocument("two.cwk");
    std::vector<size_t> counts;
    // Tries the ways of changing the list while one.cwk is in work. The notifications are sent
    // directly and so bypass the mouse lock on the list: the window itself has to ignore them
    // during a run.
    dispatcher.before_text = [&](const std::string& path) {
        if (!path.ends_with("one.cwk")) return;
        List()->SelectItem(0);
        Key(VK_DELETE);
        window->PaintManager().SendNotify(List(), L"menu_DeleteAll");
        window->PaintManager().SendNotify(List(), L"menu_Down");
        UiHeadless::Send(window->GetHWND(), WM_RELOADSKIN);
        // The engine's list and the visible one are counted separately, so a change that reached
        // only one of them would show.
        counts.push_back(engine.files.Count());
        counts.push_back(static_cast<size_t>(List()->GetCount()));
    };
    Click(L"btnExcute");
    Settle();
    EXPECT_EQ(counts, (std::vector<size_t>{2, 2}));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"one.cwk", L"two.cwk"}));
    EXPECT_EQ(dispatcher.text_calls.size(), 2u);
}

// The run reads the byte order after the busy state has taken the mouse from
// the options: a ticked "Little endian" must still reach every document.
TEST_F(MainWindowTest, ARunPassesTheByteOrderShownWhenItStarts) {
    struct Case {
        const char* setting;
        bool clickLittle;
        int32_t byteOrder;
        const char* charset;
    };
    // Byte order 0 is expected only where little endian is ticked, by click or by setting, and the
    // charset is UTF-16 or ISO-10646-UCS-2. UTF-8 and EUC-JP give 1 even with LittleEndian=True.
    const Case cases[] = {
        // pDefLangName holds the group, pGroupName the encoding item.
        {"pDefLangName=0\npGroupName=3\n", true, 0, "UTF-16"},
        {"pDefLangName=0\npGroupName=0\n", true, 0, "ISO-10646-UCS-2"},
        {"pDefLangName=0\npGroupName=3\nLittleEndian=True\n", false, 0, "UTF-16"},
        {"pDefLangName=0\npGroupName=3\n", false, 1, "UTF-16"},
        {"pDefLangName=0\npGroupName=2\nLittleEndian=True\n", false, 1, "UTF-8"},
        {"pDefLangName=3\npGroupName=0\nLittleEndian=True\n", false, 1, "EUC-JP"},
    };
    for (const Case& c : cases) {
        // The settings must be written before Open(), so that the new window starts with them.
        WriteSettings(std::string("[Setting]\n") + c.setting);
        Open();
        AddDocument("one.cwk");
        if (c.clickLittle) Click(L"OptionLittle");
        Click(L"btnExcute");
        Settle();
        ASSERT_EQ(dispatcher.text_calls.size(), 1u) << c.setting;
        EXPECT_EQ(dispatcher.last_options.byte_order, c.byteOrder) << c.setting;
        EXPECT_STREQ(dispatcher.last_options.charset_name, c.charset) << c.setting;
        // The record outlives the window, so it is emptied here; otherwise the next round would
        // count two calls instead of one.
        dispatcher.text_calls.clear();
        UiHeadless::Send(window->GetHWND(), WM_CLOSE);
        window.reset();
        Pump();
    }
}
