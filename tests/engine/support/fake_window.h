// A main window without a window: it records what the engine asks of it and
// answers questions from a script.
#ifndef QM_TESTS_ENGINE_SUPPORT_FAKE_WINDOW_H
#define QM_TESTS_ENGINE_SUPPORT_FAKE_WINDOW_H

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/main_window.h"
#include "engine/platform/message_box.h"

namespace quillmark::testing {

struct ShownMessage {
    MessageOwner owner;
    int text_id;
    int title_id;
    unsigned style;
};

// Workers may call in from several threads, so the recording overrides take the lock. A test that
// reads the fields directly should do so once the workers are done, or hold the lock.
class FakeWindow final : public MainWindow {
public:
    void SetControlsEnabled(bool enabled) override {
        std::lock_guard guard(lock);
        enabled_calls.push_back(enabled);
    }
    void SetStartButtonInput(bool takes_input) override {
        std::lock_guard guard(lock);
        start_button_input = takes_input;
    }
    void SetStartCaption(int text_id) override {
        std::lock_guard guard(lock);
        caption = text_id;
    }
    int ShowMessage(MessageOwner owner, int text_id, int title_id, unsigned style) override {
        // Called outside the lock, so the callback may use MessageIds or other locking methods
        // without deadlock. The current message is not in the list yet at that point.
        if (on_message) on_message(text_id);
        std::lock_guard guard(lock);
        messages.push_back({owner, text_id, title_id, style});
        // Each message uses up one answer, front first, whether or not it is a question. With two
        // answers scripted, the third message gets OK.
        if (answers.empty()) return platform::kAnswerOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void AddListRow() override {
        std::lock_guard guard(lock);
        ++rows_added;
    }
    void RedrawList() override {
        std::lock_guard guard(lock);
        ++redraws;
    }
    // Read without the lock, so fill in the settings before starting a run.
    RunSettings ReadRunSettings() override { return settings; }
    void AcceptDrops() override {
        std::lock_guard guard(lock);
        ++drops_accepted;
    }
    void ClearPasswords() override {
        std::lock_guard guard(lock);
        ++passwords_cleared;
    }
    // Hands out a reference to the window's own atomic, so the window must outlive whoever keeps
    // it.
    std::atomic<int32_t>& IsRunning() override { return running; }

    // Returns a copy made under the lock, so it can be called while workers are still reporting.
    std::vector<int> MessageIds() {
        std::lock_guard guard(lock);
        std::vector<int> ids;
        for (const ShownMessage& message : messages) ids.push_back(message.text_id);
        return ids;
    }

    std::mutex lock;
    RunSettings settings;
    std::deque<int> answers;                      // answers to questions, OK when empty
    std::function<void(int text_id)> on_message;  // called before a message is recorded
    std::vector<ShownMessage> messages;
    std::vector<bool> enabled_calls;
    // Starts as true, so a test can tell that the engine switched the input off.
    bool start_button_input = true;
    int caption = 0;
    int rows_added = 0;
    int redraws = 0;
    int drops_accepted = 0;
    int passwords_cleared = 0;
    std::atomic<int32_t> running{0};
};

}  // namespace quillmark::testing

#endif
