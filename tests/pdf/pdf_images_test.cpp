/*
 * Tests turning metafile device-independent bitmaps, PNG data and JPEG data into TPdfBitmap or
 * TPdfJpeg values, and placing them in a document as image XObjects. MakeDib builds a 40-byte info
 * header, an optional palette and padded rows. Read passes those two byte blocks to ReadDib, and
 * the checks then look at the decoded pixels, palette and depth. The document tests go through
 * OnePage, whose Content and Saved calls return the page's drawing operators and the whole saved
 * file. They check image reuse, names, colour spaces, masks and what the referees report.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/test_folder.h"
#include "pdf/image_codecs.h"
#include "pdf/pdf_images.h"
#include "pdf_test_support.h"
#include "referees.h"

namespace {

using namespace pdf;
using pdf_test::OnePage;

// A device-independent bitmap as a metafile record carries it.
struct Dib {
  std::string info;
  std::string bits;
};

// Appends v as four bytes, least significant first, which is the byte order of the bitmap header
// fields; Put16 does the same with the low two bytes.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8 & 0xFF));
}

// Rows are given top row first; the bitmap stores them bottom-up unless topDown.
Dib MakeDib(int width, const std::vector<std::string>& rowsTopFirst, int bitCount, std::vector<uint32_t> palette,
            bool topDown = false, uint32_t compression = 0) {
  Dib d;
  const int height = static_cast<int>(rowsTopFirst.size());
  // Header fields in order are header size 40, width, height, one plane, bit count, compression,
  // image size, two resolutions, palette count and important count, each little-endian, at the
  // byte offsets the damage cases below overwrite.
  Put32(d.info, 40);
  Put32(d.info, static_cast<uint32_t>(width));
  // A negative height marks rows stored top row first; for example, topDown with two rows writes
  // -2.
  Put32(d.info, static_cast<uint32_t>(topDown ? -height : height));
  Put16(d.info, 1);
  Put16(d.info, static_cast<uint32_t>(bitCount));
  Put32(d.info, compression);
  Put32(d.info, 0);
  Put32(d.info, 0);
  Put32(d.info, 0);
  Put32(d.info, static_cast<uint32_t>(palette.size()));
  Put32(d.info, 0);
  // Each palette entry is written blue, green, red, then a zero byte, so 0x102030 becomes the
  // bytes 0x30, 0x20, 0x10, 0.
  for (uint32_t rgb : palette) {
    d.info.push_back(static_cast<char>(rgb & 0xFF));
    d.info.push_back(static_cast<char>(rgb >> 8 & 0xFF));
    d.info.push_back(static_cast<char>(rgb >> 16 & 0xFF));
    d.info.push_back(0);
  }
  // Each row is padded to a multiple of four bytes: width 2 at 1 bit gives (2 + 31) / 32 * 4 = 4
  // bytes, and at 24 bits gives (48 + 31) / 32 * 4 = 8 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
  for (int y = 0; y < height; ++y) {
    // Bottom-up storage takes the last given row first, so the first stored row is the bottom of
    // the picture.
    std::string row = rowsTopFirst[topDown ? y : height - 1 - y];
    // Short rows are zero-filled up to the stride, and a longer row would be cut to it.
    row.resize(stride, '\0');
    d.bits += row;
  }
  return d;
}

bool Read(const Dib& d, TPdfBitmap& bitmap, std::string& reason) {
  return ReadDib(reinterpret_cast<const uint8_t*>(d.info.data()), d.info.size(),
                 reinterpret_cast<const uint8_t*>(d.bits.data()), d.bits.size(), bitmap, reason);
}

TEST(PdfImages, BitmapsOfEveryDepthComeOutUprightAndEqual) {
  // A 2 x 2 picture: top row black, white; bottom row white, black.
  const std::vector<uint8_t> indices = {0, 1, 1, 0};
  struct Case {
    const char* what;
    Dib dib;
  };
  const std::vector<uint32_t> bw = {0x000000, 0xFFFFFF};
  // In the 1-bit rows 0x40 sets the second pixel and 0x80 the first, so the top row reads 0, 1 and
  // the bottom 1, 0; the 4-bit rows hold the same indices in nibbles, high nibble first.
  const Case cases[] = {
      {"1 bit bottom-up", MakeDib(2, {"\x40", "\x80"}, 1, bw)},
      {"1 bit top-down", MakeDib(2, {"\x40", "\x80"}, 1, bw, true)},
      {"4 bits", MakeDib(2, {"\x01", "\x10"}, 4, bw)},
      {"8 bits", MakeDib(2, {std::string("\x00\x01", 2), std::string("\x01\x00", 2)}, 8, bw)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPdfBitmap bitmap;
    std::string reason;
    ASSERT_TRUE(Read(c.dib, bitmap, reason)) << reason;
    // Every palette depth comes out as one byte per pixel, with indices listed top row first
    // whatever the storage order and the palette passed through unchanged.
    EXPECT_EQ(bitmap.bitsPerPixel, 8);
    EXPECT_EQ(bitmap.pixels, indices);
    EXPECT_EQ(bitmap.palette, bw);
  }
  // Truecolour results are three bytes per pixel in red, green, blue order: black, white, white,
  // black.
  const std::vector<uint8_t> rgb = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0};
  const std::string black3(3, '\0'), white3(3, '\xFF'), black4(4, '\0'), white4(4, '\xFF');
  // In the 16-bit case 0x7FFF sets all three 5-bit fields to their maximum, which must come out as
  // 255, and 0x0000 must come out as 0.
  const Case truecolour[] = {
      {"24 bits bottom-up", MakeDib(2, {black3 + white3, white3 + black3}, 24, {})},
      {"24 bits top-down", MakeDib(2, {black3 + white3, white3 + black3}, 24, {}, true)},
      {"32 bits", MakeDib(2, {black4 + white4, white4 + black4}, 32, {})},
      {"16 bits 5-5-5", MakeDib(2, {std::string("\0\0\xFF\x7F", 4), std::string("\xFF\x7F\0\0", 4)}, 16, {})},
  };
  for (const Case& c : truecolour) {
    SCOPED_TRACE(c.what);
    TPdfBitmap bitmap;
    std::string reason;
    ASSERT_TRUE(Read(c.dib, bitmap, reason)) << reason;
    EXPECT_EQ(bitmap.bitsPerPixel, 24);
    EXPECT_EQ(bitmap.pixels, rgb);
  }
}

TEST(PdfImages, ColourOrderIsRedGreenBlue) {
  // One pixel stored B, G, R = 1, 2, 3.
  TPdfBitmap bitmap;
  std::string reason;
  // The result lists the same bytes reversed, red first.
  ASSERT_TRUE(Read(MakeDib(1, {"\x01\x02\x03"}, 24, {}), bitmap, reason));
  EXPECT_EQ(bitmap.pixels, (std::vector<uint8_t>{3, 2, 1}));
}

TEST(PdfImages, BadBitmapsAreRefusedBeforeAnythingIsAllocated) {
  struct Case {
    const char* what;
    void (*damage)(Dib&);
  };
  // Each case damages one field of a valid 2 x 2 1-bit bitmap at its byte offset: 0 header size, 4
  // width, 8 height, 12 planes, 14 bit count, 16 compression, 32 palette count. Cutting the header
  // to 44 bytes leaves only half of the two 4-byte palette entries that start at 40.
  const Case cases[] = {
      {"short header", [](Dib& d) { d.info.resize(8); }},
      {"header size 30", [](Dib& d) { d.info[0] = 30; }},
      {"two planes", [](Dib& d) { d.info[12] = 2; }},
      {"bit count 2", [](Dib& d) { d.info[14] = 2; }},
      {"run-length compressed", [](Dib& d) { d.info[16] = 1; }},
      {"palette larger than the bit count", [](Dib& d) { d.info[32] = 3; }},
      {"palette outside the header", [](Dib& d) { d.info.resize(44); }},
      {"bits shorter than the rows", [](Dib& d) { d.bits.pop_back(); }},
      {"width 0", [](Dib& d) { std::memset(&d.info[4], 0, 4); }},
      {"negative width", [](Dib& d) { std::memset(&d.info[4], 0xFF, 4); }},
      {"height 0", [](Dib& d) { std::memset(&d.info[8], 0, 4); }},
      {"width x height beyond any page",
       [](Dib& d) {
         // Width and height each become 0x8000, little-endian, which is over a billion pixels in
         // all; this must be refused without allocating them.
         std::memcpy(&d.info[4], "\x00\x80\x00\x00", 4);
         std::memcpy(&d.info[8], "\x00\x80\x00\x00", 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dib dib = MakeDib(2, {"\x40", "\x80"}, 1, {0, 0xFFFFFF});
    c.damage(dib);
    TPdfBitmap bitmap;
    std::string reason;
    EXPECT_FALSE(Read(dib, bitmap, reason));
    EXPECT_FALSE(reason.empty());
    // Refusal must leave pixels empty, which is how the test sees that nothing was allocated.
    EXPECT_TRUE(bitmap.pixels.empty());
  }
}

// A 4 x 2 bitmap at 24 bits per pixel needs 4 * 2 * 3 = 24 bytes, all set to shade, so two logos
// differ only when their shades do.
TPdfBitmap Logo(uint8_t shade) {
  TPdfBitmap bitmap;
  bitmap.width = 4;
  bitmap.height = 2;
  bitmap.bitsPerPixel = 24;
  bitmap.pixels.assign(24, shade);
  return bitmap;
}

TEST(PdfImages, TheSameLogoOnEveryPageIsStoredOnce) {
  OnePage page;
  const TPdfBox box{10, 10, 40, 20};
  // Image names come from a counter, and an identical bitmap, even on a later page, gets back the
  // name it already had.
  EXPECT_EQ(page.document.CreateOrGetImage(Logo(7), &box), "Img0");
  page.document.AddPage();
  EXPECT_EQ(page.document.CreateOrGetImage(Logo(7), &box), "Img0");
  EXPECT_EQ(page.document.CreateOrGetImage(Logo(8), &box), "Img1");  // same size, other pixels
  // Box {10, 10, 40, 20} scales the unit image square by width 40 and height 20 and moves it to
  // 10, 10, all inside q and Q so the matrix does not carry over to later drawing.
  EXPECT_NE(page.Content().find("q\n40.000000 0.000000 0.000000 20.000000 10.000000 10.000000 cm\n/Img1 Do\nQ\n"),
            std::string::npos);
  const std::string file = page.Saved();
  size_t images = 0;
  // Counts image objects in the saved file; the reused logo must appear once, which gives two in
  // all.
  for (size_t at = file.find("/Subtype/Image"); at != std::string::npos; at = file.find("/Subtype/Image", at + 1))
    ++images;
  EXPECT_EQ(images, 2u);
  // Both pages name the one image in their resources.
  const size_t first = file.find("/XObject<</Img0 ");
  ASSERT_NE(first, std::string::npos);
  // Sixteen is the length of "/XObject<</Img0 ", so this reads the object number up to the next
  // blank, and the next line looks for the second page naming that same number.
  const std::string reference = file.substr(first + 16, file.find(' ', first + 16) - first - 16);
  EXPECT_NE(file.find("/XObject<</Img0 " + reference + " 0 R", first + 1), std::string::npos);
}

TEST(PdfImages, WithoutReuseEveryDrawingIsItsOwnImage) {
  OnePage page;
  page.document.SetNoBitmapReuse(true);
  // With reuse off, each call takes a fresh name even for identical pixels.
  EXPECT_EQ(page.document.CreateOrGetImage(Logo(7)), "Img0");
  EXPECT_EQ(page.document.CreateOrGetImage(Logo(7)), "Img1");
}

TEST(PdfImages, PalettesBecomeAFullIndexedColourSpace) {
  OnePage page;
  TPdfBitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 1;
  bitmap.bitsPerPixel = 8;
  bitmap.palette = {0x102030, 0xFFFFFF};
  bitmap.pixels = {0, 1};
  page.document.CreateOrGetImage(bitmap);
  // PaletteText pads the palette to 256 entries of seven characters each ("RRGGBB "), so 256 * 7
  // plus the two angle brackets gives 1794; unused entries are 000000.
  const std::string text = PaletteText(bitmap.palette);
  EXPECT_EQ(text.size(), 1794u);
  EXPECT_EQ(text.substr(0, 15), "<102030 FFFFFF ");
  EXPECT_EQ(text.substr(text.size() - 8), "000000 >");
  // The colour space declares 255 as the highest index, which matches the padded 256-entry table.
  EXPECT_NE(page.Saved().find("/ColorSpace[/Indexed/DeviceRGB 255 " + text + "]/Width 2/Height 1/BitsPerComponent 8"),
            std::string::npos);
}

TEST(PdfImages, ATransparentColourBecomesAColourKeyMask) {
  OnePage page;
  TPdfBitmap bitmap = Logo(7);
  bitmap.transparentColor = 0x00FF8000;  // blue 255, green 128, red 0
  // TColor values keep red in the low byte, so the mask gives red, green and blue each as a range
  // of one value.
  page.document.CreateOrGetImage(bitmap);
  EXPECT_NE(page.Saved().find("/ColorSpace/DeviceRGB/Mask[0 0 128 128 255 255]"), std::string::npos);
}

TEST(PdfImages, ABitmapThatDoesNotAddUpIsRefused) {
  OnePage page;
  TPdfBitmap bitmap = Logo(7);
  // 23 bytes, where width, height and depth need 24, make the image constructor throw with the
  // message TPdfImage.
  bitmap.pixels.pop_back();
  try {
    page.document.CreateOrGetImage(bitmap);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "TPdfImage");
  }
}

TEST(PdfImages, RegisteringNamesTwiceIsRefused) {
  OnePage page;
  page.document.CreateOrGetImage(Logo(1));
  // This image is built directly so that AddXObject can be tried with a name the document already
  // handed out.
  auto* image = new TPdfImage(&page.document, Logo(2), true);
  try {
    page.document.AddXObject("Img0", image);
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "AddXObject: dup name Img0");
  }
  // After the refused duplicate, the same object registers under a new name and FindXObject
  // returns it.
  page.document.AddXObject("Other", image);
  EXPECT_EQ(page.document.FindXObject("Other"), image);
  EXPECT_EQ(page.document.RegisterXObject(image, "Again"), -1);  // it has its name already
  try {
    // A null object throws with its own message rather than returning -1.
    page.document.RegisterXObject(nullptr, "X");
    FAIL();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "RegisterXObject: no AObject");
  }
}

std::string PngOf(const TPdfBitmap& bitmap) {
  png_image image;
  // The simplified libpng API needs a zeroed png_image with only the version, size and format
  // filled in.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width);
  image.height = static_cast<png_uint_32>(bitmap.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size needed; the second writes into a buffer
  // of that size, and the string is then trimmed to what was written. A row stride of 0 lets
  // libpng work the stride out from width and format.
  png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.pixels.data(), 0, nullptr);
  std::string data(size, '\0');
  png_image_write_to_memory(&image, data.data(), &size, 0, bitmap.pixels.data(), 0, nullptr);
  data.resize(size);
  return data;
}

TEST(PdfImages, PngAndJpegFilesAreReadOrRefusedWithAReason) {
  TPdfBitmap source = Logo(200);
  // One pixel byte differs from the rest, so a reader that ignored the data could not pass by
  // chance.
  source.pixels[0] = 10;
  TPdfBitmap png;
  std::string reason;
  ASSERT_TRUE(ReadPng(PngOf(source), png, reason)) << reason;
  EXPECT_EQ(png.pixels, source.pixels);
  std::string cut = PngOf(source);
  // Half a PNG must be refused with a non-empty reason.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(ReadPng(cut, png, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(ReadPng("not a picture", png, reason));

  const std::string jpegFile = EncodeJpeg(source, 90);
  TPdfJpeg jpeg;
  ASSERT_TRUE(ReadJpeg(jpegFile, jpeg, reason)) << reason;
  EXPECT_EQ(jpeg.width, 4);
  EXPECT_EQ(jpeg.height, 2);
  EXPECT_EQ(jpeg.components, 3);
  reason.clear();
  // Dropping the last 40 bytes cuts the JPEG short, which must be refused with a reason; 64
  // letters are not a JPEG at all.
  EXPECT_FALSE(ReadJpeg(jpegFile.substr(0, jpegFile.size() - 40), jpeg, reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(ReadJpeg(std::string(64, 'x'), jpeg, reason));
}

TEST(PdfImages, PicturesPassTheReferees) {
  test_folder::TempFolder folder("borvek-pdf");
  TPdfDocument document;
  document.AddPage();
  TPdfBitmap palette;
  palette.width = 3;
  palette.height = 2;
  palette.bitsPerPixel = 8;
  palette.palette = {0xFF0000, 0x00FF00};
  palette.pixels = {0, 1, 0, 1, 0, 1};
  const TPdfBox box{50, 50, 300, 200}, clip{60, 60, 100, 100};
  // The palette image, the masked and clipped logo and the JPEG take Img0 to Img2, so the next new
  // bitmap must get Img3.
  document.CreateOrGetImage(palette, &box);
  TPdfBitmap masked = Logo(90);
  masked.transparentColor = 0x5A5A5A;
  document.CreateOrGetImage(masked, &box, &clip);
  TPdfJpeg jpeg;
  std::string reason;
  ASSERT_TRUE(ReadJpeg(EncodeJpeg(Logo(30), 80), jpeg, reason));
  document.CreateOrGetJpeg(jpeg, &box);
  document.SetJpegQuality(70);
  EXPECT_EQ(document.CreateOrGetImage(Logo(60), &box), "Img3");
  const std::string path = folder / "pictures.pdf";
  ASSERT_TRUE(document.SaveToFile(path)) << document.LastError();
  // Every complaint from any referee becomes its own test failure.
  for (const std::string& complaint : referees::Complaints(path)) ADD_FAILURE() << complaint;
  // The JPEG must reach the file still DCT-encoded.
  EXPECT_EQ(referees::ReadWhole(path).find("/Filter/DCTDecode") != std::string::npos, true);
}

}  // namespace
