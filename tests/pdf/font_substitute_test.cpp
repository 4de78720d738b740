// Family names are resolved the same way the first time and every time after, now that
// fontconfig's answers are kept.
#include <gtest/gtest.h>

#include <string>

#include "pdf/font_system.h"

namespace {

TEST(FontSubstitutes, AKeptAnswerIsTheAnswerFontconfigGave) {
  pdf::TFontSystem& fonts = pdf::TFontSystem::Instance();
  struct Case {
    const char* name;
    bool fixed;
    const char* family;  // what the name comes to on a machine with fonts-liberation
  };
  const Case cases[] = {{"Arial", false, "Liberation Sans"},
                        {"Times New Roman", false, "Liberation Serif"},
                        {"Courier New", true, "Liberation Mono"},
                        {"Helvetica Narrow", false, "Liberation Sans"},
                        {"Yokboyle Bir Yazı Tipi", true, "Liberation Mono"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int first = fonts.ResolveFamily(c.name, c.fixed);
    ASSERT_GE(first, 0);
    EXPECT_EQ(fonts.Families()[static_cast<size_t>(first)], c.family);
    for (int again = 0; again < 3; ++again) EXPECT_EQ(fonts.ResolveFamily(c.name, c.fixed), first);
  }
}

}  // namespace
