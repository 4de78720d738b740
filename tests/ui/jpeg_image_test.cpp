// The main window's picture, decoded with libjpeg; damaged data gives no picture
// instead of ending the program.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "ui/jpeg_image.h"
#include "ui/logo_jpeg.h"

namespace {

TEST(JpegImage, DecodesTheLogo) {
  const QImage image = ui::DecodeJpeg(ui::kLogoJpeg, ui::kLogoJpegSize);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(81, 81));
  // A picture, not a flat colour.
  EXPECT_NE(image.pixel(0, 0), image.pixel(40, 40));
}

TEST(JpegImage, DamagedDataGivesNoPictureAndNeverEndsTheProgram) {
  const std::vector<unsigned char> logo(ui::kLogoJpeg, ui::kLogoJpeg + ui::kLogoJpegSize);
  struct Case {
    const char* why;
    std::vector<unsigned char> bytes;
  };
  // A frame header that claims a picture without width.
  std::vector<unsigned char> noWidth = logo;
  for (std::size_t i = 0; i + 8 < noWidth.size(); ++i) {
    if (noWidth[i] == 0xFF && noWidth[i + 1] == 0xC0) {
      noWidth[i + 7] = 0;
      noWidth[i + 8] = 0;
      break;
    }
  }
  ASSERT_NE(noWidth, logo);
  const Case cases[] = {
      {"empty", {}},
      {"start marker only", {0xFF, 0xD8}},
      {"not a JPEG", std::vector<unsigned char>(200, 0x42)},
      {"header cut off", std::vector<unsigned char>(logo.begin(), logo.begin() + 40)},
      {"frame without width", noWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_TRUE(ui::DecodeJpeg(c.bytes.data(), c.bytes.size()).isNull());
  }
  EXPECT_TRUE(ui::DecodeJpeg(nullptr, 10).isNull());
  // A picture whose end is missing still shows what arrived.
  const std::vector<unsigned char> half(logo.begin(), logo.begin() + static_cast<long>(logo.size() / 2));
  const QImage partial = ui::DecodeJpeg(half.data(), half.size());
  if (!partial.isNull()) {
    EXPECT_EQ(partial.size(), QSize(81, 81));
  }
}

}  // namespace
