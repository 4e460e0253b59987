// Quillmark's entry: one instance at a time, the language and skin, COM, the
// main window and its message loop; at the end the workers are stopped and
// joined before the window goes, and the scratch folder is removed.

#include <objbase.h>

#include <memory>
#include <new>

#include "engine/dispatch/drovix_dispatcher.h"
#include "engine/engine.h"
#include "engine/platform/system_places.h"
#include "engine/settings/settings_files.h"
#include "engine/text/local_text.h"
#include "shell/app/scratch_folder.h"
#include "shell/app/start_language.h"
#include "shell/main/plume_kest_wnd.h"

namespace {

constexpr int kTitleProgram = 300;
constexpr int kTextAlreadyRunning = 301;
constexpr int kTextNoMutex = 303;
constexpr unsigned kStyleOkInformation = 64;
constexpr UINT kIconId = 123;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  quillmark::text::UseExecutableResources(true);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"x-Quillmark");
  if (mutex == nullptr) {
    quillmark::text::ShowLocalMessage(nullptr, kTextNoMutex, kTitleProgram, kStyleOkInformation);
  } else if (GetLastError() == ERROR_ALREADY_EXISTS) {
    quillmark::text::ShowLocalMessage(nullptr, kTextAlreadyRunning, kTitleProgram, kStyleOkInformation);
    CloseHandle(mutex);
    return -1;
  }
  auto releaseMutex = [mutex] {
    if (mutex != nullptr) CloseHandle(mutex);
  };

  CPaintManagerUI::SetInstance(instance);
  CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"skin");
  const std::wstring workDirSettings = quillmark::WorkDirSettingsFilePath(quillmark::platform::WorkingFolder());
  StartLanguage language = ChooseStartLanguage(quillmark::ReadLanguageVersion(workDirSettings),
                                               quillmark::platform::SystemDefaultLocaleId());
  CPaintManagerUI::SetResourceZip(SkinZipOfLanguage(language.uiLanguage), false);

  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    releaseMutex();
    return 0;
  }
  quillmark::text::SetUiLanguage(language.uiLanguage);

  quillmark::DrovixDispatcher dispatcher;
  quillmark::SystemClock clock;
  quillmark::Engine engine(dispatcher, clock, quillmark::SettingsFilePath(quillmark::platform::ProgramFolder()));
  WindowsShellServices services;
  std::unique_ptr<PlumeKestWnd> window(new (std::nothrow) PlumeKestWnd(engine, services, workDirSettings));
  if (window) {
    window->SetIcon(kIconId);
    if (window->Create(nullptr, L"x-Quillmark", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_STATICEDGE, 0,
                       0, 600, 320) != nullptr) {
      window->CenterWindow();
      window->ShowWindow(true);
      CPaintManagerUI::MessageLoop();
    }
    // The workers use the window: a run is asked to stop, and every worker is waited for first.
    window->IsRunning() = 0;
    engine.workers.JoinAll();
    window.reset();
  }

  wchar_t temporary[MAX_PATH] = {};
  DWORD length = GetTempPathW(MAX_PATH, temporary);
  if (length > 0 && length < MAX_PATH) (void)DeleteFolderTree(ScratchFolderPath(temporary));
  releaseMutex();
  CoUninitialize();
  return 0;
}
