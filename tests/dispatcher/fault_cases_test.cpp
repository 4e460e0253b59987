// What a careless user or a hostile neighbour can do to a conversion through
// the library: a disk that fills up, an output that is the document itself,
// links planted where the library writes, and inputs that are no regular
// file. Nothing may be lost, written through a link, or wait for ever.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "contracts/system_error.h"
#include "tests/dispatcher/dispatcher_fixture.h"
#include "tests/support/small_disk.h"

namespace {

using awbuilder::Text;

// Some 40 KB of text, far more than the full disk has room for.
awbuilder::Document LargeDocument() {
    std::vector<awbuilder::TextRun> runs;
    for (int i = 0; i < 200; ++i) runs.push_back(Text(std::string(199, static_cast<char>('a' + i % 26)) + "\r"));
    return TextDocument(runs);
}

// The result of call, or -1 (and a failure) when it has not returned within
// a few seconds: a call that waits on a FIFO would hold up the whole run.
int32_t WithinSeconds(std::function<int32_t()> call) {
    auto task = std::make_shared<std::packaged_task<int32_t()>>(std::move(call));
    std::future<int32_t> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the call is still waiting";
        return -1;
    }
    return result.get();
}

class FaultCasesTest : public DispatcherTest {
protected:
    std::string Victim() {
        const std::string path = folder_.File("victim");
        std::ofstream(path) << "the neighbour's file";
        return path;
    }
    std::string PlantLink(const std::string& at, const std::string& target) {
        std::error_code error;
        std::filesystem::create_symlink(target, at, error);
        EXPECT_FALSE(error) << at;
        return at;
    }
};

TEST_F(FaultCasesTest, AFullDiskFailsTheConversionAndSaysWhy) {
    const auto disk = SmallDisk::Mount(folder_.File("disk"), 8192);
    if (!disk) GTEST_SKIP() << "no small disk can be mounted here";
    const ExtractOptions options = Utf8Options();
    const std::string large = Write("large.cwk", LargeDocument());
    const std::string output = disk->PathOf("large.txt");
    QmSetSystemError(0);
    EXPECT_EQ(GetText_V4(large.c_str(), output.c_str(), &options, &KeepError), QM_ERR_FORMAT);
    EXPECT_EQ(QmSystemError(), ENOSPC) << "kept across the error callback";
    EXPECT_EQ(reported_errors, (std::vector<ReportedError>{{0, "Ostrel", QM_ERR_FORMAT}}));
    // What does fit is written in full, and then nothing is reported lost.
    std::filesystem::remove(output);  // the caller's to remove, as with every 3000
    const std::string small = Write("small.cwk", TextDocument({Text("fits")}));
    EXPECT_EQ(GetText_V4(small.c_str(), disk->PathOf("small.txt").c_str(), &options, &KeepError), QM_OK);
    EXPECT_EQ(QmSystemError(), 0);
    EXPECT_EQ(Contents(disk->PathOf("small.txt")), "fits\r");
}

TEST_F(FaultCasesTest, AnOutputThatIsTheDocumentItselfIsRefusedBeforeAnythingIsOpened) {
    const ExtractOptions options = Utf8Options();
    const std::string source = Write("doc.cwk", TextDocument({Text("Hello\r")}));
    const std::string original = Contents(source);
    std::filesystem::create_directory(folder_.File("sub"));
    std::error_code error;
    std::filesystem::create_hard_link(source, folder_.File("hard.txt"), error);
    ASSERT_FALSE(error);
    const std::string outputs[] = {
        source,
        folder_.File("sub/../doc.cwk"),
        folder_.File("hard.txt"),
        PlantLink(folder_.File("link.txt"), source),
    };
    for (const std::string& output : outputs) {
        EXPECT_EQ(GetText_V4(source.c_str(), output.c_str(), &options, &KeepError), QM_ERR_CANT_OPEN) << output;
        EXPECT_EQ(Contents(source), original) << output;
    }
}

TEST_F(FaultCasesTest, ALinkPlantedWhereTheLibraryWritesIsNeverFollowed) {
    const std::string source = Write("doc.cwk", TextDocument({Text("Hello\r")}));
    const std::string victim = Victim();
    const ExtractOptions options = Utf8Options();
    const ExtractOptions logged = Utf8Options(QM_FLAG_DEBUG_LOG);
    // The output itself, and the debug log beside it.
    const std::string output = PlantLink(folder_.File("out.txt"), victim);
    EXPECT_EQ(GetText_V4(source.c_str(), output.c_str(), &options, &KeepError), QM_ERR_CANT_OPEN);
    PlantLink(folder_.File("logged.txt.log"), victim);
    EXPECT_EQ(GetText_V4(source.c_str(), folder_.File("logged.txt").c_str(), &logged, &KeepError), QM_ERR_CANT_OPEN);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("logged.txt")));
    // The stream export's log in the temporary folder (this test's own).
    std::filesystem::create_directory(folder_.File("tmp"));
    const std::string saved_temporary_folder = std::filesystem::temp_directory_path().string();
    ::setenv("TMPDIR", folder_.File("tmp").c_str(), 1);
    PlantLink(folder_.File("tmp/doc.cwk.log"), victim);
    MerrowStream stream = MerrowStreamFromCallback([](void*, int32_t length, const void*) { return length; }, nullptr);
    EXPECT_EQ(GetTextToStream(source.c_str(), stream, &logged, &KeepError, DRV_SOURCE_TEXT_AUTO), QM_ERR_CANT_OPEN);
    MerrowReleaseStream(stream);
    ::setenv("TMPDIR", saved_temporary_folder.c_str(), 1);
    EXPECT_EQ(Contents(victim), "the neighbour's file");
}

struct SpecialFile {
    const char* what;
    std::string path;
};

TEST_F(FaultCasesTest, WhatIsNoRegularFileFailsAtOnceInEveryOperation) {
    const std::string fifo = folder_.File("fifo.cwk");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket_path = folder_.File("socket.cwk");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const SpecialFile inputs[] = {{"FIFO", fifo}, {"socket", socket_path}, {"device", "/dev/zero"}};
    const ExtractOptions options = Utf8Options();
    const std::string output = folder_.File("out.txt");
    for (const SpecialFile& input : inputs) {
        SCOPED_TRACE(input.what);
        const char* path = input.path.c_str();
        EXPECT_EQ(WithinSeconds([&] {
                      FileKindInfo kind{};
                      return GetFileKind(path, &kind);
                  }),
                  QM_ERR_CANT_OPEN);
        EXPECT_EQ(WithinSeconds([&] { return GetText_V4(path, output.c_str(), &options, &KeepError); }),
                  QM_ERR_CANT_OPEN);
        EXPECT_EQ(WithinSeconds([&] {
                      DocProperties properties{};
                      return GetProperty_V4(path, &options, &properties);
                  }),
                  QM_ERR_CANT_OPEN);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
    // Nor is text written into one.
    const std::string source = Write("doc.cwk", TextDocument({Text("Hello\r")}));
    EXPECT_EQ(WithinSeconds([&] { return GetText_V4(source.c_str(), fifo.c_str(), &options, &KeepError); }),
              QM_ERR_CANT_OPEN);
    ::close(listener);
}

}  // namespace
