#include "builder/cli/samples.h"

namespace awbuilder {
namespace {

Document Letter() {
  Document document;
  document.header.title = "A letter";
  document.header.author = "Ada Palmer";
  document.header.keyword = "letter, sample";
  document.header.comment = "Word processing in Western text";
  document.header.category = "Correspondence";
  document.AddTextZone({Text("Dear reader,"), ParagraphEnd(), ParagraphEnd(),
                        Text("The quick brown fox jumped over the lazy dog."), Tab(), Text("Caf\xE9 cr\xE8me."),
                        ParagraphEnd(), Text("Yours,"), ParagraphEnd(), Text("Ada")});
  return document;
}

// Shift-JIS text: "日本語の文書です。" and "こんにちは、世界。", the second
// split between runs inside a double-byte character.
Document Japanese() {
  Document document;
  document.header.title = "Japanese";
  document.header.comment = "Shift-JIS text";
  document.AddTextZone({TextHex("93fa 967b 8cea 82cc 95b6 8f91 82c5 82b7 8142"), ParagraphEnd(),
                        TextHex("82b1 82f1 82c9 82bf 82"), TextHex("cd 8141 90a2 8a45 8142"), ParagraphEnd(),
                        TextHex("955c 8c76 8e5a")});
  return document;
}

Document Report() {
  Document inner;
  inner.header.title = "Inner note";
  inner.AddTextZone({Text("This paragraph lives in an embedded document.")});

  Document document;
  document.header.title = "Report with an embedded note";
  document.header.author = "Ada Palmer";
  document.AddTextZone({Text("Before the embedded note."), ParagraphEnd()});
  document.AddObjectZone({PlainObject(), EmbeddedDocument(inner)});
  document.AddTextZone({Text("After the embedded note.")});
  return document;
}

}  // namespace

std::vector<Sample> Samples() {
  return {
      {"letter.cwk", Letter()},
      {"japanese.cwk", Japanese()},
      {"report-with-note.cwk", Report()},
  };
}

}  // namespace awbuilder
