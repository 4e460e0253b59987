#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "engine/platform/code_page.h"

namespace quillmark::platform {
namespace {

TEST(ToSystemCodePage, RefusesATextThatDoesNotFitWithItsTerminator) {
    EXPECT_EQ(ToSystemCodePage(std::wstring(199, L'a'), 200), std::string(199, 'a'));
    EXPECT_FALSE(ToSystemCodePage(std::wstring(200, L'a'), 200).has_value());
    EXPECT_EQ(ToSystemCodePage(L"", 1), std::string());
}

// A character the code page cannot hold must not become a look-alike (or a
// question mark) that names another file.
TEST(ToSystemCodePage, RefusesCharactersTheCodePageCannotHold) {
#if defined(_WIN32)
    if (GetACP() != 1252) GTEST_SKIP() << "written for code page 1252";
    EXPECT_EQ(ToSystemCodePage(L"caf\u00e9.cwk", 260), "caf\xe9.cwk");
    EXPECT_FALSE(ToSystemCodePage(L"\u0100.cwk", 260).has_value()) << "best fit would give A.cwk";
    EXPECT_FALSE(ToSystemCodePage(L"\u65e5\u672c.cwk", 260).has_value());
#else
    EXPECT_EQ(ToSystemCodePage(L"caf\u00e9.cwk", 260), "caf\xc3\xa9.cwk");
    EXPECT_FALSE(ToSystemCodePage(std::wstring(1, static_cast<wchar_t>(0xD800)), 260).has_value());
    // Multi-byte characters count by their bytes: three here.
    EXPECT_FALSE(ToSystemCodePage(L"\u65e5", 3).has_value());
    EXPECT_TRUE(ToSystemCodePage(L"\u65e5", 4).has_value());
#endif
}

TEST(Utf8, RoundTripsEveryPlane) {
    const std::wstring text = L"a\u00e9\u65e5\U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(text), "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80");
    EXPECT_EQ(FromUtf8("\xff"), L"\ufffd");
}

#if !defined(_WIN32)
// Names from old Mac archives are Latin-1 or Mac Roman bytes: read from a
// listing or the command line, each must name the same file again.
TEST(FileNameBytes, ComeBackExactlyAsTheFileSystemGaveThem) {
    for (const char* name : {"caf\xe9.cwk", "caf\xc3\xa9.cwk", "\xc3",
                             "a\xed\xa0\x80"
                             "b",
                             "\xc0\xaf", "\xff\xfe", "\xf0\x9f\x98\x80"}) {
        const std::wstring wide = FromSystemCodePage(name);
        EXPECT_EQ(ToFileNameBytes(wide), name);
        EXPECT_FALSE(ToSystemCodePage(wide, 260).has_value() && ToUtf8(wide) != name) << "never a look-alike";
    }
    EXPECT_EQ(FromSystemCodePage("caf\xc3\xa9"), L"caf\u00e9");
}
#endif

}  // namespace
}  // namespace quillmark::platform
