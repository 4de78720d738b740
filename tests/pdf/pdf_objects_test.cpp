/*
 * Checks the exact bytes that PDF object classes write: dictionaries, arrays, text strings,
 * streams and the cross-reference table, each rendered through TPdfWrite into a memory stream by
 * ValueText. Objects added to a TPdfXref get numbers from 1 upward, and other values then refer to
 * them as, for example, "1 0 R". The last tests check the numbering rules: an object goes into the
 * table once, and writing by reference needs a number.
 */
#include "pdf/pdf_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pdf;

// Writes the object as it would appear inside another value; only the stream tests pass a
// document.
std::string ValueText(TPdfObject& object, TPdfDocument* document = nullptr) {
  support::THeapMemoryStream stream;
  TPdfWrite w(document, stream);
  object.WriteAsValue(w);
  return w.ToString();
}

TEST(PdfObjects, DictionaryValuesGetABlankOnlyWhenTheyNeedOne) {
  TPdfXref xref;
  // Added to xref, kid becomes object 1, so it appears as 1 0 R wherever d refers to it.
  auto* kid = new TPdfDictionary(&xref);
  xref.AddObject(kid);
  TPdfDictionary d(&xref);
  d.AddItemName("Type", "Page");
  d.AddItemInteger("Count", 2);
  d.AddItemRawText("Widths", "[278 0 ]");
  d.AddItem("Kids", TPdfArray::OfIntegers({}));
  d.ArrayByName("Kids")->AddItem(kid);
  d.AddItem("Parent", kid);
  d.AddItemText("Producer", "x");
  d.AddItem("Sub", std::make_unique<TPdfDictionary>(&xref));
  d.AddItemReal("W", 0.5);
  // A blank separates a key from its value only where the value starts with a digit or similar, as
  // numbers and references do; names, strings, arrays and dictionaries follow the key directly.
  // Raw text is copied as given, trailing blank included.
  EXPECT_EQ(ValueText(d), "<</Type/Page/Count 2/Widths [278 0 ]/Kids[1 0 R]/Parent 1 0 R/Producer(x)/Sub<<>>/W 0.5>>");
}

TEST(PdfObjects, ReplacingAKeyMovesItToTheEnd) {
  TPdfDictionary d;
  d.AddItemName("A", "x");
  d.AddItemName("B", "y");
  // Adding an existing key drops the old entry and appends the new one.
  d.AddItemName("A", "z");
  EXPECT_EQ(ValueText(d), "<</B/y/A/z>>");
  d.RemoveItem("B");
  EXPECT_EQ(ValueText(d), "<</A/z>>");
  EXPECT_EQ(d.ValueByName("B"), nullptr);
}

TEST(PdfObjects, ArraysSeparateOnlyWhereNeeded) {
  TPdfXref xref;
  auto* a = new TPdfDictionary(&xref);
  auto* b = new TPdfDictionary(&xref);
  xref.AddObject(a);
  xref.AddObject(b);
  EXPECT_EQ(ValueText(*TPdfArray::OfIntegers({0, 0, 595, 842})), "[0 0 595 842]");
  EXPECT_EQ(ValueText(*TPdfArray::OfNames({"PDF", "Text", "ImageC"})), "[/PDF/Text/ImageC]");
  TPdfArray refs(&xref);
  refs.AddItem(a);
  // AddItem returns the item's index; adding an object that is already present returns its
  // existing index and does not repeat it.
  EXPECT_EQ(refs.AddItem(b), 1);
  EXPECT_EQ(refs.AddItem(a), 0);  // already there
  EXPECT_EQ(ValueText(refs), "[1 0 R 2 0 R]");
  EXPECT_EQ(refs.ResolvedItem(1), b);
}

TEST(PdfObjects, TextStringsReadTheSameInEveryReader) {
  struct Case {
    const char* utf8;
    const char* written;
  };
  const Case cases[] = {
      {"a(b)c\\", "(a\\(b\\)c\\\\)"},
      {"Çizelge öğün", "<FEFF00C70069007A0065006C00670065002000F6011F00FC006E>"},
      {"Café", "(Caf\xE9)"},
      // 1252 has these in 0x80-0x9F, where PDFDocEncoding has other characters.
      {"5 €", "<FEFF0035002020AC>"},
      {"“x”", "<FEFF201C0078201D>"},
      {"", "()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    // Text that fits one byte per character goes out as a literal string, with é as the single
    // byte 0xE9; anything else becomes UTF-16BE hex after the FEFF mark. Both constructors must
    // agree.
    TPdfText text(c.utf8);
    EXPECT_EQ(ValueText(text), c.written);
    TPdfTextUTF8 same(c.utf8);
    EXPECT_EQ(ValueText(same), c.written);
  }
  // Windows-1254 bytes become the same text: ğ is 0xF0 there.
  EXPECT_EQ(ValueText(*TPdfTextString::FromSystemCodePage("\xF0")), "<FEFF011F>");
  // Malformed UTF-8 still gives a valid string.
  TPdfText bad(
      std::string_view("\xFF"
                       "a",
                       2));
  // The invalid byte becomes U+FFFD, and the a that follows is kept.
  EXPECT_EQ(ValueText(bad), "<FEFFFFFD0061>");
}

TEST(PdfObjects, StreamsOfAHundredBytesAndMoreAreDeflated) {
  TPdfDocument document;
  // 99 bytes are written as they are, while 100 get the FlateDecode filter, and the data then
  // starts with x, the first byte of a zlib stream at default settings.
  for (int length : {99, 100}) {
    SCOPED_TRACE(length);
    TPdfStream stream(&document, true);
    stream.Writer().Add(std::string(static_cast<size_t>(length), 'a'));
    const std::string text = ValueText(stream, &document);
    if (length == 99) {
      EXPECT_EQ(text, "<</Length 99>>\nstream\n" + std::string(99, 'a') + "\nendstream");
    } else {
      EXPECT_EQ(text.find("<</Length "), 0u);
      EXPECT_NE(text.find("/Filter/FlateDecode>>\nstream\nx"), std::string::npos);
    }
  }
}

TEST(PdfObjects, CompressingEarlyWritesTheSameBytes) {
  TPdfDocument document;
  TPdfStream early(&document, true), late(&document, true);
  for (int i = 0; i < 500; ++i) {
    early.Writer().AddInteger(i).Add(" 0 m\n");
    late.Writer().AddInteger(i).Add(" 0 m\n");
  }
  // Compressing before writing must give the same length and bytes as compressing at write time.
  early.CompressNow();
  EXPECT_EQ(ValueText(early, &document), ValueText(late, &document));
}

TEST(PdfObjects, CrossReferenceLinesAreTwentyBytes) {
  TPdfXref xref;
  auto* object = new TPdfNull;
  xref.AddObject(object);
  xref.Entry(1).byteOffset = 17;
  support::THeapMemoryStream stream;
  TPdfWrite w(nullptr, stream);
  xref.WriteTo(w);
  // Each entry is 20 bytes: a ten-digit offset, blank, five-digit generation, blank, type letter,
  // blank, newline. Entry 0 is the free head with generation 65535.
  EXPECT_EQ(w.ToString(), "xref\n0 2\n0000000000 65535 f \n0000000017 00000 n \n");
  EXPECT_EQ(xref.GetObject(1), object);
  EXPECT_EQ(xref.GetObject(2), nullptr);
  // Numbers outside 1 to the table size give nullptr rather than throwing.
  EXPECT_EQ(xref.GetObject(-1), nullptr);
}

TEST(PdfObjects, OnlyDirectObjectsAreNumbered) {
  TPdfXref xref;
  auto* object = new TPdfNull;
  xref.AddObject(object);
  try {
    // Numbering the same object twice throws, and so does adding nullptr.
    xref.AddObject(object);
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "AddObject");
  }
  EXPECT_THROW(xref.AddObject(nullptr), EPdfInvalidOperation);
  TPdfNull direct;
  support::THeapMemoryStream stream;
  TPdfWrite w(nullptr, stream);
  try {
    // An object never added to a table has no number, so writing it as a reference throws.
    direct.WriteValueTo(w);
    FAIL();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "WriteValueTo");
  }
}

}  // namespace
