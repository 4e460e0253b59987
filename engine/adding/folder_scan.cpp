#include "engine/adding/adding.h"
#include "engine/platform/file_system.h"
#include "engine/platform/message_box.h"
#include "engine/text/local_text.h"
#include "engine/text/text_ids.h"

namespace quillmark {

namespace {

void EnableControls(MainWindow& window) {
    window.SetControlsEnabled(true);
    window.SetStartButtonInput(true);
}

void ShowNothingAdded(MainWindow& window) {
    window.ShowMessage(MessageOwner::MainWindow, text::kFolderYieldedNothing, text::kTitleNotice, platform::kStyleOk);
}

// True when at least one entry was added; false also when the folder cannot
// be listed.
bool AddFolderTopLevel(Engine& engine, MainWindow& window, const std::wstring& folder) {
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(folder, items)) return false;
    bool added = false;
    for (const platform::FolderItem& item : items) {
        if (item.is_folder) continue;
        // The scan's duplicate test compares the folder text exactly. (Names
        // first: they tell entries apart sooner, which counts in long lists.)
        auto listed_here = [&](const FileEntry& listed) { return listed.name == item.name && listed.folder == folder; };
        if (engine.files.Any(listed_here)) continue;
        if (!AcceptCandidate(engine.dispatcher, platform::WithTrailingSeparator(folder) + item.name)) continue;
        FileEntry entry = MakeCandidateEntry(item.name, folder);
        entry.status = text::LocalText(text::kWaitingConversion);
        if (engine.files.AppendUnless(std::move(entry), listed_here)) {
            window.AddListRow();
            added = true;
        }
    }
    return added;
}

}  // namespace

void ScanFolderInline(Engine& engine, MainWindow& window, const std::wstring& folder) {
    if (!AddFolderTopLevel(engine, window, folder)) {
        ShowNothingAdded(window);
        EnableControls(window);
    }
}

void FolderScanThread(Engine& engine, MainWindow& window, const std::wstring& folder) {
    text::RefreshTextLangIdFromUiLanguage();
    window.SetControlsEnabled(false);
    window.SetStartButtonInput(false);
    if (!AddFolderTopLevel(engine, window, folder)) ShowNothingAdded(window);
    EnableControls(window);
}

void DropThread(Engine& engine, MainWindow& window, const std::vector<std::wstring>& paths) {
    text::RefreshTextLangIdFromUiLanguage();
    window.SetControlsEnabled(false);
    window.SetStartButtonInput(false);
    for (const std::wstring& path : paths) {
        if (platform::IsFolder(path)) {
            ScanFolderInline(engine, window, path);
            continue;
        }
        if (!AcceptCandidate(engine.dispatcher, path)) continue;
        size_t name_start = path.size();
        while (name_start > 0 && !platform::IsPathSeparator(path[name_start - 1])) --name_start;
        AddFileEntry(engine.files, window, MakeCandidateEntry(path.substr(name_start), path.substr(0, name_start)));
    }
    EnableControls(window);
    window.AcceptDrops();
}

bool StartFolderScan(Engine& engine, MainWindow& window, std::wstring folder) {
    return engine.workers.Start(
        [&engine, &window, folder = std::move(folder)] { FolderScanThread(engine, window, folder); });
}

bool StartDrop(Engine& engine, MainWindow& window, std::vector<std::wstring> paths) {
    return engine.workers.Start([&engine, &window, paths = std::move(paths)] { DropThread(engine, window, paths); });
}

}  // namespace quillmark
