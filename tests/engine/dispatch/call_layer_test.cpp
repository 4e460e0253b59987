#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "contracts/result_codes.h"
#include "engine/dispatch/call_layer.h"
#include "engine/text/local_text.h"
#include "tests/engine/support/fake_dispatcher.h"
#include "tests/engine/support/fake_window.h"
#include "tests/engine/support/scratch_folder.h"

namespace quillmark {
namespace {

using testing::FakeDispatcher;
using testing::FakeWindow;

// Captures the engine's console lines.
class ConsoleCapture {
public:
    // The temporary file belongs to this object and takes the engine's console output for as long
    // as the object lives.
    ConsoleCapture() : file_(std::tmpfile()) { SetConsoleLog(file_); }
    ~ConsoleCapture() {
        // The log has to leave the file before it is closed, or the engine would go on writing to
        // a closed stream.
        SetConsoleLog(stdout);
        std::fclose(file_);
    }
    // Gives everything captured so far. The flush and rewind are needed because a stream can't go
    // straight from writing to reading.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        // c is an int so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
};

// One error code with the exact words expected for it; they are compared character by character,
// so a change to the engine's texts has to be made here too.
struct ErrorText {
    int32_t code;
    const wchar_t* english;
    const wchar_t* japanese;
    const wchar_t* chinese;
};

const ErrorText kErrorTexts[] = {
    {11, L"SystemError", L"システムエラー", L"系统错误"},
    {12, L"Not enough memory!", L"メモリ不足", L"内存不足"},
    {13, L"UserAbort", L"ユーザーによる強制終了", L"由于用户的原因而中断"},
    {21, L"FileNotFound", L"ファイルが見付りません", L"没有找到文件"},
    {22, L"File can't be open!", L"ファイルはオープンできません", L"文件不可打开"},
    {23, L"FileCantCreate", L"ファイルを作成できません", L"无法生成文件"},
    {24, L"File can't be written!", L"ファイルは書けません", L"文件不可写"},
    {25, L"File can't be read!", L"ファイルを読めない", L"文件不可读"},
    {26, L"FileCantDelete", L"ファイルが削除できない", L"文件无法删除"},
    {27, L"FilePathTooLong", L"パスの長さは256byteを超えた", L"文件路径太长"},
    {1001, L"DllLoadFailed", L"インストールできない", L"DLL无法装入"},
    {1002, L"DllFuncCantFound", L"DLLには該機能がありません", L"DLL中无此项功能"},
    {1003, L"CantInitialize", L"初期化できませんでした", L"不能初始化"},
    {2001, L"CantDetectFile", L"ファイルが認識できない", L"文件无法识别"},
    {2002, L"NotSuppoted", L"ファイルはサポートされません", L"不支持文件"},
    {2004, L"LanguageNotSupported", L"言語がサポートされていない", L"不支持所指定的抽出后的字符集"},
    {3000, L"Other error!", L"他のエラー", L"其他错误"},
    {3001, L"Encrypted", L"暗号化", L"加密"},
    {3002, L"Invalid AppleWorks file!", L"無効なAppleWorksファイル", L"无效的AppleWorks文件"},
    {3003, L"NoTextStringFound", L"抽出できる文字が見付りません", L"没有可以抽出的字符"},
    {3004, L"StoppedByOle", L"OLEによるプログラムが終了されました", L"发现OLE，程序中止"},
    {3005, L"FileLengthOver", L"テキストの長さが長すぎます", L"文本数据太长"},
    {3006, L"MaxLoopCounts", L"循環数は制限を超えました", L"循环次数太大"},
    {3007, L"CompressDateUncompress", L"圧縮されたデータがありました", L"文件中有压缩后的数据"},
    {4000, L"OleCantDetectFile", L"ファイルが認識できない", L"OLE文件无法识别"},
    {4001, L"OleNotSuppoted", L"OLEファイルはサポートされません", L"不支持OLE文件"},
    {4002, L"OleProtectedBypassWord", L"ファイルにパスワードが設定された", L"有口令的OLE文件"},
    {4003, L"OleInvalidFile", L"ファイルが異常です", L"OLE文件内容异常"},
    {4004, L"OleNoTextStringFound", L"抽出できる文字が見付りません", L"OLE文件中没有可以抽出的字符"},
    {4005, L"OleOutOfLimit", L"OLE抽出レベルは制限を超えた", L"OLE抽出层次超过3层"},
    {4006, L"InsertFileOutOfLimit", L"外部ファイルの抽出レベルは制限を超えた", L"外部文件抽出层次超过"},
    {4007, L"InsertFileNotSuppoted", L"添付ファイルの外部ファイルはサポートされません", L"不支持附件的外部文件"},
    {4008, L"InsertFileNoTextStringFound", L"添付ファイルの外部ファイルには抽出できる文字が見付りません",
     L"附件的外部文件没有可以抽出的字符"},
    {5000, L"ProtectedByPassWordPDF", L"ファイルにユーザーパスワードが設定された", L"有User Password的PDF文件"},
    {5001, L"Word files password mistake", L"AppleWorksファイルのパスワードエラー", L"文件密码错误"},
    {5002, L"PWDfileNotSuppoted", L"PWDファイルはサポートされません", L"不支持有口令的文件"},
    {5003, L"Encrypted(owner)", L"暗号化(owner)", L"加密(owner)"},
    {6000, L"CompressedFileCantDetect", L"圧縮されたファイルにおけるファイルが認識できない",
     L"无法识别压缩文件中的文件"},
    {6001, L"CompressedFileNotSuppoted", L"圧縮されたファイルにおけるファイルはサポートされません",
     L"不支持压缩文件中的文件"},
    {6002, L"CompressedFileNoTextStringFound", L"圧縮されたファイルにおけるファイルには抽出できる文字がありません",
     L"压缩文件没有找到字符串"},
    {6003, L"CompressedFileInvalidfile", L"圧縮されたファイルにおけるファイルが異常です", L"无效的压缩文件"},
    {6004, L"CompressedFileByPassWord", L"圧縮されたファイルにおけるファイルは暗号化ファイルです", L"加密的压缩文件"},
    {6005, L"CompressedFileOutOfLimit", L"圧縮されたファイルレベルは制限を超えた", L"压缩文件超过3阶层"},
    {6006, L"StoppedByCompressedFile", L"圧縮されたファイルが見付りません", L"未发现有压缩文件"},
};

TEST(ErrorMessages, EveryCodeHasItsTextInTheThreeLanguages) {
    for (const ErrorText& row : kErrorTexts) {
        // Id 0 means that the code has no text, so looking it up in the three languages would be
        // pointless.
        const int id = ErrorTextId(row.code);
        ASSERT_NE(id, 0) << row.code;
        // LocalText takes no language argument, so the language must be set before each lookup.
        text::SetTextLangId(text::kLangEnglish);
        EXPECT_EQ(text::LocalText(id), row.english) << row.code;
        text::SetTextLangId(text::kLangJapanese);
        EXPECT_EQ(text::LocalText(id), row.japanese) << row.code;
        text::SetTextLangId(text::kLangChinese);
        EXPECT_EQ(text::LocalText(id), row.chinese) << row.code;
    }
    // Without this, later tests in the same process would start with Chinese.
    text::SetTextLangId(0);
}

TEST(ErrorMessages, CodesOutsideTheTableShowNothing) {
    // Success, gaps inside and between the ranges, a code past the end and a negative one: each
    // must pass without a box.
    for (int32_t code : {0, 14, 17, 20, 28, 1000, 2003, 3008, 9999, -1}) {
        FakeWindow window;
        ShowErrorMessage(window, code);
        EXPECT_TRUE(window.messages.empty()) << code;
    }
}

// Unlike the message of a folder scan, which the main window owns under title 217, this box has no
// owner and takes title 190.
TEST(ErrorMessages, AreOwnerlessBoxesTitledWrong) {
    FakeWindow window;
    ShowErrorMessage(window, QM_ERR_ENCRYPTED_OWNER);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].owner, MessageOwner::None);
    EXPECT_EQ(window.messages[0].text_id, 161);
    EXPECT_EQ(window.messages[0].title_id, 190);
    EXPECT_EQ(window.messages[0].style, platform::kStyleOk);
}

// A null job is answered with -1 before the dispatcher or the window is used.
TEST(ExtractToFile, AMissingJobCallsNothing) {
    FakeDispatcher dispatcher;
    FakeWindow window;
    EXPECT_EQ(ExtractToFile(dispatcher, window, nullptr), -1);
    EXPECT_TRUE(dispatcher.text_calls.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST(ExtractToFile, ShowsTheResultsMessageAndWritesNoConsoleLine) {
    // The dispatcher's result comes back unchanged in each case. 17 shows that a failure without a
    // text is still returned, though no box appears; the two encryption codes lead to different
    // texts, 218 and 161.
    const struct {
        int32_t result;
        std::vector<int> shown;
    } cases[] = {{0, {}}, {17, {}}, {QM_ERR_ENCRYPTED, {218}}, {QM_ERR_ENCRYPTED_OWNER, {161}}};
    for (const auto& c : cases) {
        FakeDispatcher dispatcher;
        dispatcher.documents["a.cwk"].text_result = c.result;
        FakeWindow window;
        // Made anew for each case and before the call, so that one stray console line would show.
        ConsoleCapture console;
        // Zeroed first, so every field the test doesn't fill is empty. snprintf then keeps each
        // path within its buffer and terminates it.
        JobContext job{};
        std::snprintf(job.source_path, sizeof job.source_path, "%s", "a.cwk");
        testing::ScratchFolder folder;
        std::snprintf(job.output_path, sizeof job.output_path, "%s", (folder.path() / "a.txt").string().c_str());
        EXPECT_EQ(ExtractToFile(dispatcher, window, &job), c.result);
        EXPECT_EQ(window.MessageIds(), c.shown) << c.result;
        EXPECT_EQ(console.Text(), "");
    }
}

// The three lines are written for code 0 as well; only the answer differs, 0 for no error and 1
// for an error. With code 4001 the middle line reads "This OleErr's code is 4001".
TEST(ReportErrorToConsole, WritesThreeLinesAndTellsWhetherTheCodeIsAnError) {
    const struct {
        int32_t code;
        int32_t answer;
    } cases[] = {{0, 0}, {4001, 1}};
    for (const auto& c : cases) {
        ConsoleCapture console;
        OleErrRecord record{};
        record.level = 2;
        record.code = c.code;
        std::snprintf(record.engine_name, sizeof record.engine_name, "%s", "Ostrel");
        EXPECT_EQ(ReportErrorToConsole(&record), c.answer);
        // The whole output is compared, so the order of the lines and the newline after the last
        // one count too.
        EXPECT_EQ(console.Text(), "This OleErr is level 2\nThis OleErr's code is " + std::to_string(c.code) +
                                      "\nThis OleErr's Engine is Ostrel\n");
    }
}

}  // namespace
}  // namespace quillmark
