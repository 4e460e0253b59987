// An engine over the fake dispatcher and window, with a fixed clock and a
// scratch folder holding its settings file.
#ifndef QM_TESTS_ENGINE_SUPPORT_ENGINE_FIXTURE_H
#define QM_TESTS_ENGINE_SUPPORT_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/support/fake_dispatcher.h"
#include "tests/engine/support/fake_window.h"
#include "tests/engine/support/scratch_folder.h"

namespace quillmark::testing {

class FixedClock final : public Clock {
public:
    CalendarTime LocalNow() override { return now; }
    // Each reading is `step` seconds after the one before.
    int64_t SecondsNow() override { return seconds += step; }
    CalendarTime now{2024, 1, 31, 15, 45, 2};
    int64_t seconds = 1000;
    int64_t step = 0;
};

class EngineTest : public ::testing::Test {
protected:
    // Engine's destructor joins its workers before the window goes away.
    ~EngineTest() override { engine.workers.JoinAll(); }

    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < engine.files.Count(); ++i) names.push_back(engine.files.At(i)->name);
        return names;
    }
    std::vector<std::wstring> Statuses() {
        std::vector<std::wstring> statuses;
        for (size_t i = 0; i < engine.files.Count(); ++i) statuses.push_back(engine.files.At(i)->status);
        return statuses;
    }

    ScratchFolder scratch;
    FakeDispatcher dispatcher;
    FakeWindow window;
    FixedClock clock;
    Engine engine{dispatcher, clock, scratch.Wide("setting.ini")};
};

}  // namespace quillmark::testing

#endif
