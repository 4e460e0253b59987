/*
 * Checks how a chosen language group, encoding and byte order become extraction options, and how
 * an encoding is found by name. An item is a position in the list EncodingsOfGroup returns, so
 * reordering a list changes what a stored pair of numbers means.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/encoding/encoding_choice.h"

namespace quillmark {
namespace {

// byte_order is 0 for little endian and 1 otherwise, also for charsets such as EUC-JP that have no
// byte order.
TEST(EncodingChoice, GivesTheCharsetLanguageAndByteOrderOfARun) {
    const struct {
        int group;
        int item;
        bool little_endian;
        const char* charset;
        const char* language;
        int32_t byte_order;
    } cases[] = {
        {0, 3, true, "UTF-16", "Japanese", 0},
        {0, 3, false, "UTF-16", "Japanese", 1},
        {3, 0, false, "EUC-JP", "Japanese", 1},
        {1, 1, false, "GB18030", "Simplified Chinese", 1},
        {2, 0, false, "ChineseBIG5", "Traditional Chinese", 1},
        {4, 0, false, "ISO-8859-1", "English", 1},
        {5, 0, false, "KoreanKSC", "Korean", 1},
    };
    for (const auto& c : cases) {
        const auto options = MakeExtractOptions(EncodingsOfGroup(c.group)[c.item], c.group, c.little_endian);
        ASSERT_TRUE(options.has_value());
        EXPECT_STREQ(options->charset_name, c.charset);
        EXPECT_STREQ(options->language_name, c.language);
        EXPECT_EQ(options->byte_order, c.byte_order) << c.charset;
        // From here on the values are the same for every group and encoding.
        EXPECT_EQ(options->flags, 8u);
        EXPECT_EQ(options->embedded_options, 0u);
        EXPECT_EQ(options->output_limit, 0x80000000u);
        EXPECT_EQ(options->cell_separator, 0);
    }
}

TEST(EncodingChoice, OffersTheByteOrderOnlyForUnicodeOtherThanUtf8) {
    EXPECT_TRUE(ByteOrderOffered(0, 0));
    EXPECT_TRUE(ByteOrderOffered(0, 3));
    // Group 0, item 2 is UTF-8, as FindsAnEncodingByItsExactName confirms.
    EXPECT_FALSE(ByteOrderOffered(0, 2));
    EXPECT_FALSE(ByteOrderOffered(3, 0));
}

TEST(EncodingChoice, GroupsListTheirEncodingsAndAnyOtherGroupIsUnicode) {
    auto names = [](int group) {
        std::vector<std::wstring> list;
        for (const wchar_t* name : EncodingsOfGroup(group)) list.push_back(name);
        return list;
    };
    EXPECT_EQ(names(2), std::vector<std::wstring>{L"ChineseBIG5"});
    EXPECT_EQ(names(3).size(), 8u);
    EXPECT_EQ(names(3)[kDefaultEncodingItem], L"Shift_JIS");
    // Numbers past the last group and below zero both fall back to group 0.
    EXPECT_EQ(names(7), names(0));
    EXPECT_EQ(names(-1), names(0));
    EXPECT_STREQ(LanguageNameOfGroup(7), "Japanese");
}

TEST(EncodingChoice, FindsAnEncodingByItsExactName) {
    const auto utf8 = FindEncoding(L"UTF-8");
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(utf8->group, 0);
    EXPECT_EQ(utf8->item, 2);
    EXPECT_EQ(FindEncoding(L"EUC-JIS-2004")->group, 3);
    // The lookup is case-sensitive, and an unknown name gives an empty result.
    EXPECT_FALSE(FindEncoding(L"utf-8").has_value());
}

}  // namespace
}  // namespace quillmark
