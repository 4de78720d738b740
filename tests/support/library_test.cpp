/*
 * Tests process-wide support state: SupportLibrary start-up and shutdown with the cleanup
 * registry, executable and file version information, and fixed character tables.
 * FreeRegisteredGlobals runs registered cleanups newest first and then sets each registered global
 * to null.
 */
#include "support/library.h"

#include <gtest/gtest.h>

#include "support/cleanup.h"
#include "support/codepage.h"
#include "support/hash.h"
#include "support/tables.h"
#include "support/text.h"

using namespace support;

TEST(SupportLibrary, StartsAndFreesInReverseOrder) {
  {
    SupportLibrary library;
    EXPECT_EQ(CurrentCodePageEngine()->CodePage(), 1254u);
    EXPECT_EQ(Crc32cRoutine(0, "123456789", 9), 0xE3069283u);
    static int* first = nullptr;
    static int* second = nullptr;
    // Each registered pointer holds the new int until FreeRegisteredGlobals resets it to null, as
    // the checks below show.
    RegisterGlobalForCleanup(first, new int(1));
    RegisterGlobalForCleanup(second, new int(2));
    std::vector<int> order;
    // Registered after both globals, this records 3 only if both are still set when it runs.
    RegisterCleanup([&order] { order.push_back(first && second ? 3 : -1); });
    FreeRegisteredGlobals();
    EXPECT_EQ(order, std::vector<int>{3});  // the newest ran first, before the globals went
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
  }
  // Engines come back on demand after a shutdown.
  EXPECT_EQ(Utf8ToCp1254("ş"), "\xFE");
}

TEST(SupportLibrary, ExecutableInformationFromLinux) {
  const ExecutableInfo& info = Executable();
  // These checks hold only for a binary named support_tests with no version of its own.
  EXPECT_EQ(info.ProgramName, "support_tests");
  EXPECT_EQ(info.ProgramFolder + "support_tests", info.ProgramFullPath);
  EXPECT_FALSE(info.Host.empty());
  EXPECT_FALSE(info.User.empty());
  ASSERT_TRUE(info.FileVersion);
  EXPECT_EQ(info.FileVersion->DetailedText, "0.0.0.0");
  EXPECT_EQ(info.FileVersion->MainText, "0.0");
  EXPECT_GT(info.FileVersion->BuildYear, 2020);
  EXPECT_EQ(info.Version.rfind(info.ProgramFullPath + " 0.0.0.0 (", 0), 0u);
  // 2.1.3 packs one byte per part into 0x020103; resetting to 0.0.0 afterwards keeps the default
  // for later tests.
  SetExecutableVersion(2, 1, 3);
  EXPECT_EQ(Executable().FileVersion->DetailedText, "2.1.3.0");
  EXPECT_EQ(Executable().FileVersion->Version32(), 0x020103u);
  SetExecutableVersion(0, 0, 0);
}

TEST(SupportLibrary, FileWithoutVersionBlock) {
  // A path with no file still yields a version, with zero build year and date.
  const TFileVersion missing("/nonexistent/borvek", 0, 0, 0);
  EXPECT_EQ(missing.DetailedText, "0.0.0.0");
  EXPECT_EQ(missing.BuildYear, 0);
  EXPECT_EQ(missing.BuildDateTime, 0);
}

TEST(SupportLibrary, FoldingAndHexTables) {
  EXPECT_EQ(AccentFoldUpper[0xE9], 'E');
  EXPECT_EQ(AccentFoldUpper[0xC9], 'E');
  EXPECT_EQ(AccentFoldUpper[0xDF], 0xDF);
  EXPECT_EQ(AccentFoldUpper[0xD7], 0xD7);
  EXPECT_EQ(AccentFoldUpper[0xFF], 'Y');
  EXPECT_EQ(AccentFoldUpper[0x9C], 0x8C);
  EXPECT_EQ(AccentFoldUpper['q'], 'Q');
  EXPECT_EQ(LowerCaseTable[0xC9], 'e');
  EXPECT_EQ(LowerCaseTable['Q'], 'q');
  EXPECT_EQ(LowerCaseTable[0xE6], 0xC6);
  EXPECT_EQ(UpperCase7Bit[0xE9], 0xE9);
  EXPECT_EQ(HexValueTable['f'], 15);
  EXPECT_EQ(HexValueTable['F'], 15);
  EXPECT_EQ(HexValueTable['0'], 0);
  // Non-hex characters map to 255, so one comparison rejects them.
  EXPECT_EQ(HexValueTable['g'], 255);
}
