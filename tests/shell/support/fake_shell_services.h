/*
 * Implements ShellServices without touching the desktop. A test fills the answer members first;
 * the window's calls return them and store what was asked in the record members, which the test
 * reads afterwards.
 */
#pragma once
// Answers for the desktop services the main window uses, and a record of what it asked.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/services/shell_services.h"

struct ShownMessage {
    int textId;
    int titleId;
    HWND owner;
};

class FakeShellServices final : public ShellServices {
public:
    std::optional<std::wstring> BrowseForFolder(HWND, const std::wstring& title) override {
        folderTitles.push_back(title);
        return folderAnswer;
    }
    std::optional<std::wstring> ChooseFile(HWND) override { return fileAnswer; }
    void OpenDocument(HWND, const std::wstring& path) override { opened.push_back(path); }
    std::vector<std::wstring> TakeDroppedFiles(WPARAM drop) override {
        ++dropsTaken;
        // A handle without an entry gives an empty list, because operator[] creates one. The files
        // stay in the map, so taking the same handle again returns them again.
        return drops[drop];
    }
    void AllowDropsFromLowerPrivilege(HWND) override {}
    int ShowMessage(HWND owner, int textId, int titleId, unsigned) override {
        // The same lock guards the copy in MessageIds, so ids can be read while another thread
        // records a message.
        std::lock_guard guard(lock);
        messages.push_back({textId, titleId, owner});
        return 1;
    }
    std::wstring DesktopFolder() override { return desktop; }
    std::wstring DocumentsFolder() override { return documents; }

    std::vector<int> MessageIds() {
        std::lock_guard guard(lock);
        std::vector<int> ids;
        for (const ShownMessage& m : messages) ids.push_back(m.textId);
        return ids;
    }

    std::mutex lock;
    std::optional<std::wstring> folderAnswer;
    std::optional<std::wstring> fileAnswer;
    std::map<WPARAM, std::vector<std::wstring>> drops;
    int dropsTaken = 0;
    std::vector<std::wstring> folderTitles;
    std::vector<std::wstring> opened;
    std::vector<ShownMessage> messages;
    std::wstring desktop;
    std::wstring documents;
};
