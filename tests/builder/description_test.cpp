#include <gtest/gtest.h>

#include "builder/cli/description.h"
#include "tests/builder/document_reader.h"

namespace awbuilder {
namespace {

Bytes BuildDescription(const std::string& text) {
  Document document;
  std::string error;
  EXPECT_TRUE(ParseDescription(text, ".", document, error)) << error;
  return document.Build();
}

TEST(Description, BuildsWhatTheSameCallsBuild) {
  const Bytes described = BuildDescription(R"(# a sample
version 5
kind database
title "Caf\xE9 \"notes\""
author Ada
keyword ""
text
  subtype 0x20
  run "A\tB"  "C"      # two texts make one run
  para
  tab
  run <82 a0> "\x00"
end
object
  plain
  embed
    title Inner
    text
      run inner
    end
  end
  embed-self
end
skipped-a <0102> <>
skipped-b <03>
zone 9 <dead>
style 3 17
zone-list-end DSUM
)");

  Document inner;
  inner.header.title = "Inner";
  inner.AddTextZone({Text("inner")});
  Document document;
  document.header.version = 5;
  document.header.kind = DocumentKind::Database;
  document.header.title = "Caf\xE9 \"notes\"";
  document.header.author = "Ada";
  document.header.keyword = "";
  document.AddTextZone({Text("A\tBC"), ParagraphEnd(), Tab(), Text(Bytes{0x82, 0xA0, 0x00})}).entry.subtype = 0x20;
  document.AddObjectZone({PlainObject(), EmbeddedDocument(inner), EmbeddedSelf()});
  document.AddZone(SkippedZoneA({{1, 2}, {}}));
  document.AddZone(SkippedZoneB({{3}}));
  document.AddZone(RawZone(9, {0xDE, 0xAD}));
  document.style.styles = {{3, 17}};
  document.zone_list_end = "DSUM";
  EXPECT_EQ(described, document.Build());
}

TEST(Description, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"title \"open", "line 1: text not closed by \""},
      {"\n run <8>", "line 2: malformed hex bytes"},
      {"title \"\\q\"", "line 1: unknown escape \\q"},
      {"version 300", "line 1: \"300\" is not a number up to 255"},
      {"text\n run a\n", "line 1: block has no \"end\""},
      {"text\n bold\nend", "line 2: unknown keyword \"bold\" in a text zone"},
      {"end", "line 1: \"end\" without a block to close"},
      {"object\n embed-file missing.cwk\nend", "line 2: cannot read missing.cwk"},
      {"title", "line 1: \"title\" needs 1 argument(s)"},
  };
  for (const auto& c : cases) {
    Document document;
    std::string error;
    EXPECT_FALSE(ParseDescription(c.text, ".", document, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace awbuilder
