// The release name a page may give: only a plain file name passes.
#include <gtest/gtest.h>

#include <string>

#include "core/base/release_name.h"

namespace {

// A name passes only if it is non-empty and at most 255 characters, with no slash or backslash, no
// "..", no control character or NUL, and none of the quote, "$" or ";" signs. Blanks and Turkish
// letters are allowed.
TEST(ReleaseName, OnlyPlainFileNamesPass) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"Borvek2000-12 Kasim 2016.exe", true},
      {"Borvek2000_Kurulum.zip", true},
      {"Borvek2000 Ağustos.exe", true},
      {"a", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../../etc/passwd", false},
      {"..\\..\\Windows\\win.ini", false},
      {"/etc/passwd", false},
      {"kurulum/../../x.exe", false},
      {"x..exe", false},
      {"a/b.exe", false},
      {"a\\b.exe", false},
      {"~/.bashrc", false},
      {"kurulum.exe\nikinci", false},
      {"kurulum.exe\r", false},
      {std::string("kurulum\0.exe", 12), false},
      {"$(rm -rf ~).exe", false},
      {"kurulum;ls.exe", false},
      {"\"kurulum.exe", false},
      {std::string(256, 'a'), false},
      {std::string(255, 'a'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::IsPlainReleaseFileName(c.name), c.plain);
  }
}

// The unit is taken from the work folder, and the page is searched for that unit's "son sürüm"
// marker. The name is read from the line after the first such marker, between a slash and the
// closing quote. It must then pass IsPlainReleaseFileName, otherwise the result is empty.
TEST(ReleaseName, ReadFromTheLineAfterTheMarker) {
  const std::string fbe = "/home/ali/.local/share/borvek2000/fbe";
  struct Case {
    const char* why;
    std::string page;
    std::string workFolder;
    std::string name;
  };
  // A full address fails because the text after its first slash still holds folders. A marker with
  // no line after it, a folder naming no unit, and an empty page all give "".
  const Case cases[] = {
      {"plain link", "<p>FBE son sürüm</p>\n<a href=\"/Borvek2000-12 Kasim 2016.exe\">indir</a>\n", fbe,
       "Borvek2000-12 Kasim 2016.exe"},
      {"CR LF lines", "x\r\nFBE son sürüm\r\n<a href=\"/B2K.exe\">\r\n", fbe, "B2K.exe"},
      {"first marker wins", "FBE son sürüm\n\"/bir.exe\"\nFBE son sürüm\n\"/iki.exe\"\n", fbe, "bir.exe"},
      {"other unit's marker only", "MMF son sürüm\n\"/mmf.exe\"\n", fbe, ""},
      {"mmf folder", "FBE son sürüm\n\"/fbe.exe\"\nMMF son sürüm\n\"/mmf.exe\"\n", "/veri/mmf", "mmf.exe"},
      {"last unit code in the order wins", "FEF son sürüm\n\"/fef.exe\"\nFBE son sürüm\n\"/fbe.exe\"\n",
       "/veri/fef/fbe", "fbe.exe"},
      {"no unit code", "FBE son sürüm\n\"/fbe.exe\"\n", "/veri/abc", ""},
      {"marker on the last line", "<p>FBE son sürüm</p>", fbe, ""},
      {"marker on the last line with end", "<p>FBE son sürüm</p>\n", fbe, ""},
      {"no slash", "FBE son sürüm\n\"B2K.exe\"\n", fbe, ""},
      {"no closing quote", "FBE son sürüm\n<a href=/B2K.exe>\n", fbe, ""},
      {"hostile path", "FBE son sürüm\n<a href=\"/../../etc/passwd\">\n", fbe, ""},
      {"hostile full address", "FBE son sürüm\n<a href=\"http://ornek/dl/../../x.exe\">\n", fbe, ""},
      {"address with folders", "FBE son sürüm\n<a href=\"https://ornek/dl/x.exe\">\n", fbe, ""},
      {"page in the old code page", "FBE son s\xFCr\xFCm\n\"/B2K.exe\"\n", fbe, "B2K.exe"},
      {"empty page", "", fbe, ""},
  };
  // Each case is traced by its reason, since several share the same page text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(core::ParseLatestReleaseName(c.page, c.workFolder), c.name);
  }
}

// The text after "Sürüm:" and its first dash is kept. Later dashes become blanks and Turkish
// letters become plain ones, so "Kasım-2016" gives "Kasim 2016". Text without the colon gives "".
TEST(ReleaseName, CurrentReleaseTextDropsTheTurkishLetters) {
  EXPECT_EQ(core::CurrentReleaseText("Sürüm:1997-10 Haziran 2016"), "10 Haziran 2016");
  EXPECT_EQ(core::CurrentReleaseText("Sürüm:1997-12 Kasım-2016"), "12 Kasim 2016");
  EXPECT_EQ(core::CurrentReleaseText("Sürüm:2001-1 Şubat 2017 Mayıs Ağustos Eylül Aralık"),
            "1 Subat 2017 Mayis Agustos Eylul Aralik");
  EXPECT_EQ(core::CurrentReleaseText("Sürüm"), "");
}

}  // namespace
