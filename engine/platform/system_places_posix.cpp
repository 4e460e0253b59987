/*
 * Finds the places through the process's /proc link, its working directory and environment
 * variables. Desktop and documents are fixed names under HOME, and nothing checks that they exist.
 */
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "engine/platform/code_page.h"
#include "engine/platform/system_places.h"

namespace quillmark::platform {

namespace {

std::wstring HomeFolderWith(const char* name) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return FromUtf8(std::string(home) + "/" + name);
}

}  // namespace

std::wstring ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating null, so the returned length alone marks the end of the path.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string_view text(path, static_cast<size_t>(length));
    // Drops the program's name and the slash: "/opt/app/run" gives "/opt/app".
    return FromUtf8(text.substr(0, text.rfind('/')));
}

std::wstring WorkingFolder() {
    char path[PATH_MAX];
    return ::getcwd(path, sizeof path) != nullptr ? FromUtf8(path) : std::wstring();
}

std::wstring DesktopFolder() { return HomeFolderWith("Desktop"); }
std::wstring DocumentsFolder() { return HomeFolderWith("Documents"); }

// The locale the environment names, as the Windows id of its language.
int SystemDefaultLocaleId() {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale = value;
        if (locale.starts_with("ja")) return 1041;
        if (locale.starts_with("zh")) return 2052;
        if (locale.starts_with("en") || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return 1033;
        // The first variable that is set decides, even with an unlisted language: LC_ALL=fr_FR
        // gives 0 whatever LANG says.
        return 0;
    }
    return 0;
}

}  // namespace quillmark::platform
