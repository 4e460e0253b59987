#include "cli/texts.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/platform/code_page.h"
#include "engine/text/local_text.h"

namespace quillmark::cli {

namespace {

struct Row {
    Msg id;
    const wchar_t* english;
    const wchar_t* japanese;
    const wchar_t* chinese;
};

// In the order of Msg, which Say checks.
const Row kRows[] = {
    {Msg::NoSuchFile, L"no such file or folder", L"ファイルまたはフォルダが見つかりません", L"找不到文件或文件夹"},
    {Msg::NotAppleWorks, L"not an AppleWorks document", L"AppleWorks の文書ではありません", L"不是 AppleWorks 文档"},
    {Msg::Protected, L"the document is protected by a password", L"文書はパスワードで保護されています",
     L"文档受密码保护"},
    {Msg::NotRegularFile, L"not a regular file", L"通常のファイルではありません", L"不是普通文件"},
    {Msg::NoText, L"no text", L"テキストがありません", L"没有文本"},
    {Msg::NoTextOfKind, L"no text (a {0} document)", L"テキストがありません（{0}の文書）", L"没有文本（{0}文档）"},
    {Msg::Damaged, L"damaged (text read so far kept with --salvage)",
     L"文書が壊れています（--salvage で読めた部分のテキストを残せます）",
     L"文档已损坏（使用 --salvage 可保留已读出的文本）"},
    {Msg::DamagedKept, L"damaged: the text read so far was kept", L"文書が壊れています：読めた部分のテキストを残しました",
     L"文档已损坏：已保留读出的文本"},
    {Msg::DamagedAt, L"damaged at byte {0} (text read so far kept with --salvage)",
     L"文書が {0} バイト目で壊れています（--salvage で読めた部分のテキストを残せます）",
     L"文档在第 {0} 字节处损坏（使用 --salvage 可保留已读出的文本）"},
    {Msg::DamagedAtKept, L"damaged at byte {0}: the text read so far was kept",
     L"文書が {0} バイト目で壊れています：読めた部分のテキストを残しました", L"文档在第 {0} 字节处损坏：已保留读出的文本"},
    {Msg::CannotRead, L"cannot read: {0}", L"読めません：{0}", L"无法读取：{0}"},
    {Msg::CannotWrite, L"cannot write {0}: {1}", L"{0} に書き込めません：{1}", L"无法写入 {0}：{1}"},
    {Msg::CannotMakeFolder, L"cannot make the folder {0}: {1}", L"フォルダ {0} を作れません：{1}",
     L"无法创建文件夹 {0}：{1}"},
    {Msg::OutputExists, L"{0} exists and was left as it is (say --overwrite yes to replace it)",
     L"{0} が既にあるため、そのままにしました（置き換えるには --overwrite yes）",
     L"{0} 已存在，未作改动（如需替换请用 --overwrite yes）"},
    {Msg::ReplaceQuestion, L"{0} exists: replace it?", L"{0} は既にあります。置き換えますか？", L"{0} 已存在，要替换吗？"},
    {Msg::OutputIsSource, L"the text would replace a document of this run", L"テキストがこの実行の文書を上書きしてしまいます",
     L"文本将覆盖本次运行的文档"},
    {Msg::PathRefused, L"the path cannot be passed to the reader (too long, or characters it cannot hold)",
     L"パスを読み取り部に渡せません（長すぎるか、表せない文字を含んでいます）",
     L"无法将路径交给读取程序（太长或含有无法表示的字符）"},
    {Msg::NothingFound, L"no AppleWorks documents found", L"AppleWorks の文書が見つかりません", L"未找到 AppleWorks 文档"},
    {Msg::NoProperties, L"cannot read the document properties", L"文書のプロパティを読めません", L"无法读取文档属性"},
    {Msg::Substituted, L"{0} characters cannot be written in {1} and became ?",
     L"{0} 文字は {1} で表せないため ? になりました", L"{0} 个字符无法用 {1} 表示，已替换为 ?"},
    {Msg::StrictEncoding, L"{0} characters cannot be written in {1} (--strict-encoding)",
     L"{0} 文字は {1} で表せません（--strict-encoding）", L"{0} 个字符无法用 {1} 表示（--strict-encoding）"},
    {Msg::EmbeddedPassedOver, L"{0} embedded documents could not be read and were passed over",
     L"埋め込まれた文書 {0} 件を読めなかったため飛ばしました", L"{0} 个嵌入文档无法读取，已跳过"},
    {Msg::ConvertFailed, L"the text could not be read (code {0})", L"テキストを読み出せませんでした（コード {0}）",
     L"无法读出文本（代码 {0}）"},
    {Msg::StandardOutput, L"standard output", L"標準出力", L"标准输出"},
    {Msg::StandardInput, L"standard input", L"標準入力", L"标准输入"},
    {Msg::SummaryConverted, L"{0} converted", L"{0} 件変換", L"已转换 {0} 个"},
    {Msg::SummaryNoText, L"{0} without text", L"{0} 件テキストなし", L"{0} 个没有文本"},
    {Msg::SummaryFailed, L"{0} failed", L"{0} 件失敗", L"{0} 个失败"},
    {Msg::SummarySkipped, L"{0} skipped", L"{0} 件スキップ", L"已跳过 {0} 个"},
    {Msg::SkippedBecauseExists, L"{0} because the text file exists; say --overwrite yes to replace",
     L"うち {0} 件は出力ファイルが既にあるため。置き換えるには --overwrite yes",
     L"其中 {0} 个因输出文件已存在；如需替换请用 --overwrite yes"},
    {Msg::SummarySubstituted, L"{0} characters became ?", L"{0} 文字が ? になりました", L"{0} 个字符被替换为 ?"},
    {Msg::SummaryEmbedded, L"{0} embedded documents passed over", L"埋め込み文書 {0} 件を飛ばしました",
     L"跳过了 {0} 个嵌入文档"},
    {Msg::Interrupted, L"interrupted: {0} documents not converted", L"中断しました：{0} 件は変換されていません",
     L"已中断：{0} 个文档未转换"},
    {Msg::KindWordProcessing, L"word processing", L"ワープロ", L"文字处理"},
    {Msg::KindSpreadsheet, L"spreadsheet", L"表計算", L"电子表格"},
    {Msg::KindDatabase, L"database", L"データベース", L"数据库"},
    {Msg::KindDrawing, L"drawing", L"ドロー", L"绘图"},
    {Msg::KindPainting, L"painting", L"ペイント", L"画图"},
    {Msg::KindPresentation, L"presentation", L"プレゼンテーション", L"演示文稿"},
    {Msg::KindUnknown, L"unknown kind", L"種類不明", L"类型不明"},
    {Msg::AppleWorksVersion, L"AppleWorks {0}", L"AppleWorks {0}", L"AppleWorks {0}"},
    {Msg::Protection, L"protected (word {0})", L"保護あり（{0}）", L"受保护（{0}）"},
    {Msg::NoSpace, L"no space left on device", L"デバイスに空き領域がありません", L"设备上没有空间"},
    {Msg::PermissionDenied, L"permission denied", L"アクセスが拒否されました", L"权限不够"},
    {Msg::ReadOnlyFileSystem, L"read-only file system", L"読み取り専用のファイルシステムです", L"只读文件系统"},
    {Msg::QuotaExceeded, L"disk quota exceeded", L"ディスク容量の割り当てを超えました", L"超出磁盘配额"},
    {Msg::NotAFolder, L"not a folder", L"フォルダではありません", L"不是文件夹"},
    {Msg::IsAFolder, L"is a folder", L"フォルダです", L"是文件夹"},
    {Msg::NameTooLong, L"file name too long", L"ファイル名が長すぎます", L"文件名太长"},
    {Msg::InputOutputError, L"input/output error", L"入出力エラーです", L"输入/输出错误"},
    {Msg::TooManyOpenFiles, L"too many open files", L"開いているファイルが多すぎます", L"打开的文件过多"},
    {Msg::NoMemory, L"not enough memory", L"メモリが足りません", L"内存不足"},
    {Msg::ReportIsSource, L"is a document of this run; no report is written over it",
     L"この実行の文書です。レポートで上書きしません", L"是本次运行的文档；不会用报告覆盖它"},
    {Msg::NotAReport, L"exists and is no report; no report is written over it",
     L"レポートではないファイルがあります。レポートで上書きしません", L"已存在且不是报告；不会用报告覆盖它"},
    {Msg::WorkerNotStarted, L"cannot start another worker ({0}); going on with {1}",
     L"ワーカーをこれ以上起動できません（{0}）。{1} 個で続けます", L"无法再启动工作线程（{0}）；以 {1} 个继续"},
    {Msg::OutsideOutputFolder, L"its text would go outside the output folder (or it is not below --base)",
     L"テキストが出力フォルダの外に出てしまいます（または --base の下にありません）",
     L"其文本将位于输出文件夹之外（或不在 --base 之下）"},
    {Msg::SameTextName, L"its text file {0} is that of {1}", L"テキストファイル {0} は {1} のものです",
     L"其文本文件 {0} 属于 {1}"},
    {Msg::ClarisWorksVersion, L"ClarisWorks {0}", L"ClarisWorks {0}", L"ClarisWorks {0}"},
    {Msg::DidYouMeanCat, L"did you mean: quillmark cat {0}", L"quillmark cat {0} のことですか",
     L"您是否要运行：quillmark cat {0}"},
};

static_assert(std::size(kRows) == static_cast<size_t>(Msg::DidYouMeanCat) + 1, "one row per text");

}  // namespace

std::wstring Say(Msg id, std::initializer_list<std::wstring> values) {
    const Row& row = kRows[static_cast<size_t>(id)];
    const int lang = text::TextLangId();
    std::wstring out = lang == text::kLangJapanese ? row.japanese : lang == text::kLangChinese ? row.chinese : row.english;
    size_t index = 0;
    for (const std::wstring& value : values) {
        const std::wstring mark = L"{" + std::to_wstring(index++) + L"}";
        if (const size_t at = out.find(mark); at != std::wstring::npos) out.replace(at, mark.size(), value);
    }
    return out;
}

std::wstring SystemReason(int error_number) {
    switch (error_number) {
        case ENOSPC: return Say(Msg::NoSpace);
        case EACCES:
        case EPERM: return Say(Msg::PermissionDenied);
        case EROFS: return Say(Msg::ReadOnlyFileSystem);
#if defined(EDQUOT)
        case EDQUOT: return Say(Msg::QuotaExceeded);
#endif
        case ENOENT: return Say(Msg::NoSuchFile);
        case ENOTDIR: return Say(Msg::NotAFolder);
        case EISDIR: return Say(Msg::IsAFolder);
        case ENAMETOOLONG: return Say(Msg::NameTooLong);
        case EIO: return Say(Msg::InputOutputError);
        case EMFILE:
        case ENFILE: return Say(Msg::TooManyOpenFiles);
        case ENOMEM: return Say(Msg::NoMemory);
        default: return platform::FromUtf8(std::strerror(error_number));
    }
}

}  // namespace quillmark::cli
