/*
 * Pins down the text helpers and the XML reader that layout files depend on: which attribute
 * values parse, how names compare, how UTF-8 converts, and which documents are refused. Refusal
 * shows as false from the value parsers and as a null root from XmlParse.
 */
#include <gtest/gtest.h>

#include "toolkit/core/ui_text.h"
#include "toolkit/resources/xml_document.h"

TEST(UiText, ParsesAttributeValues) {
    UiRect rect;
    // Blanks around the numbers and a minus sign are accepted, but there must be exactly four
    // numbers.
    EXPECT_TRUE(UiParseRect(L"1, 2,3 ,-4", rect));
    EXPECT_EQ(rect, (UiRect{1, 2, 3, -4}));
    EXPECT_FALSE(UiParseRect(L"1,2,3", rect));
    EXPECT_FALSE(UiParseRect(L"1,2,3,x", rect));

    std::uint32_t colour = 0;
    EXPECT_TRUE(UiParseColor(L"#FF102030", colour));
    EXPECT_EQ(colour, 0xFF102030u);
    EXPECT_TRUE(UiParseColor(L"#102030", colour));
    EXPECT_EQ(colour, 0xFF102030u) << "six digits are opaque";
    EXPECT_TRUE(UiParseColor(L"0x80FFFFFF", colour));
    EXPECT_EQ(colour, 0x80FFFFFFu);
    EXPECT_FALSE(UiParseColor(L"red", colour));

    // Starting from 7 lets the later check prove that both refused values left the output
    // untouched.
    int number = 7;
    EXPECT_FALSE(UiParseInt(L"12a", number));
    EXPECT_FALSE(UiParseInt(L"99999999999", number)) << "overlong numbers are refused, not wrapped";
    EXPECT_EQ(number, 7);
    bool flag = false;
    EXPECT_TRUE(UiParseBool(L"True", flag));
    EXPECT_TRUE(flag);
}

TEST(UiText, ComparesNamesIgnoringCase) {
    EXPECT_TRUE(UiEqualsNoCase(L"btnExcute", L"BTNEXCUTE"));
    // One name is a prefix of the other, so a comparison that stopped at the shorter length would
    // wrongly match.
    EXPECT_FALSE(UiEqualsNoCase(L"btnUp", L"btnUpx"));
}

TEST(UiText, Utf8RoundTripKeepsCjkText) {
    std::wstring text = L"\u5f00\u59cb\u8f6c\u6362 \u5b9f\u884c";
    EXPECT_EQ(UiWideFromUtf8(UiUtf8FromWide(text)), text);
    // These are the first two bytes of a three-byte character; together they give one replacement,
    // not one each.
    EXPECT_EQ(UiWideFromUtf8("\xE5\xBC"), L"\xFFFD") << "a cut-off sequence becomes one replacement character";
}

TEST(XmlParse, ReadsElementsAttributesAndEntities) {
    auto root = XmlParse(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- layout -->\n"
        "<Window size='600,320'><Label text=\"a &amp; b &lt;&#x5F00;&#65;&gt;\"/>text<Button "
        "name=\"x\"></Button></Window>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, L"Window");
    // The loose text between the two elements does not count as a child.
    ASSERT_EQ(root->children.size(), 2u);
    // Covers named, hexadecimal and decimal references: &#65; is the letter A.
    EXPECT_EQ(*root->children[0]->Attribute(L"text"), L"a & b <\u5f00A>");
    EXPECT_EQ(*root->children[1]->Attribute(L"name"), L"x");
    EXPECT_EQ(root->Attribute(L"missing"), nullptr);
}

TEST(XmlParse, RefusesMalformedText) {
    // Each entry breaks one rule, among them a reference to character zero, which XML forbids, and
    // a second root element.
    const char* bad[] = {
        "",
        "<Window>",
        "<Window></Windows>",
        "<Window a=\"1></Window>",
        "<Window a=1/>",
        "<Window a=\"&unknown;\"/>",
        "<Window a=\"&#0;\"/>",
        "<A/><B/>",
        "<Window><!-- open </Window>",
    };
    for (const char* text : bad) EXPECT_EQ(XmlParse(text), nullptr) << text;
}

TEST(XmlParse, RefusesNestingBeyondTheLimit) {
    std::string deep;
    // The tags balance, so depth alone can be the reason for refusal, and the limit must lie below
    // 200 levels.
    for (int i = 0; i < 200; ++i) deep += "<C>";
    for (int i = 0; i < 200; ++i) deep += "</C>";
    EXPECT_EQ(XmlParse(deep), nullptr);
}
