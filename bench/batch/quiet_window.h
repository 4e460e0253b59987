// The engine's window for a program without one: every control request is
// ignored and a message box is answered OK without being shown.
#ifndef QM_BENCH_BATCH_QUIET_WINDOW_H
#define QM_BENCH_BATCH_QUIET_WINDOW_H

#include "engine/main_window.h"
#include "engine/platform/message_box.h"

namespace quillmark::bench {

class QuietWindow : public MainWindow {
public:
    void SetControlsEnabled(bool) override {}
    void SetStartButtonInput(bool) override {}
    void SetStartCaption(int) override {}
    int ShowMessage(MessageOwner, int, int, unsigned) override { return platform::kAnswerOk; }
    void AddListRow() override {}
    void RedrawList() override {}
    [[nodiscard]] RunSettings ReadRunSettings() override { return {}; }
    void AcceptDrops() override {}
    void ClearPasswords() override {}
    std::atomic<int32_t>& IsRunning() override { return running_; }

private:
    std::atomic<int32_t> running_{1};
};

}  // namespace quillmark::bench

#endif
