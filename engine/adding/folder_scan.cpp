#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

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

// Telling a file's kind opens and reads it, which is most of a scan's time:
// several files are looked at at once. Gives the verdict of each name.
std::vector<char> AcceptAll(Dispatcher& dispatcher, const std::wstring& folder,
                            const std::vector<std::wstring>& names) {
    std::vector<char> accepted(names.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < names.size();)
            accepted[i] = AcceptCandidate(dispatcher, platform::WithTrailingSeparator(folder) + names[i]) ? 1 : 0;
    };
    constexpr size_t kNamesPerThread = 16;
    const size_t wanted =
        std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, names.size() / kNamesPerThread + 1});
    std::vector<std::thread> threads;
    try {
        for (size_t i = 1; i < wanted; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads, same verdicts.
    }
    work();
    for (std::thread& thread : threads) thread.join();
    return accepted;
}

// True when at least one entry was added; false also when the folder cannot
// be listed.
bool AddFolderTopLevel(Engine& engine, MainWindow& window, const std::wstring& folder) {
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(folder, items)) return false;
    // A document added by itself before has the same folder, however the two texts end.
    auto here = [&](const std::wstring& listed_folder) { return SameFolderText(listed_folder, folder); };
    std::vector<std::wstring> names;
    for (const platform::FolderItem& item : items)
        if (item.is_regular_file && !engine.files.Listed(item.name, here)) names.push_back(item.name);
    const std::vector<char> accepted = AcceptAll(engine.dispatcher, folder, names);
    // In listing order, whatever order the verdicts came in.
    bool added = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!accepted[i]) continue;
        FileEntry entry = MakeCandidateEntry(names[i], folder);
        entry.status = text::LocalText(text::kWaitingConversion);
        if (engine.files.AppendUnlessListed(std::move(entry), here)) {
            window.AddListRow();
            added = true;
        }
    }
    return added;
}

}  // namespace

// After a success the controls are left alone; DropThread enables them after its last path.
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
        // Finds where the name begins: "/docs/a.cwk" stops at 6, giving the name "a.cwk" and the
        // folder "/docs/" with its separator.
        size_t name_start = path.size();
        while (name_start > 0 && !platform::IsPathSeparator(path[name_start - 1])) --name_start;
        AddFileEntry(engine.files, window, MakeCandidateEntry(path.substr(name_start), path.substr(0, name_start)));
    }
    EnableControls(window);
    window.AcceptDrops();
}

// The worker owns the folder text but only refers to engine and window, which must outlive it.
bool StartFolderScan(Engine& engine, MainWindow& window, std::wstring folder) {
    return engine.workers.Start(
        [&engine, &window, folder = std::move(folder)] { FolderScanThread(engine, window, folder); });
}

bool StartDrop(Engine& engine, MainWindow& window, std::vector<std::wstring> paths) {
    return engine.workers.Start([&engine, &window, paths = std::move(paths)] { DropThread(engine, window, paths); });
}

}  // namespace quillmark
