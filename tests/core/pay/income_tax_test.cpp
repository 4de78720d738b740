#include "core/pay/income_tax.h"

#include <gtest/gtest.h>

#include "core/master_data/master_data.h"
#include "core/base/record.h"
#include "core/pay_month_fixture.h"

namespace {

using core::Record;

// Taxes of a row whose gross and cumulative base are given, against the
// fixture brackets 110000/230000/580000/3000000/4000000 at 15/20/27/35/40/45 %.
std::string IncomeTaxText(const std::string& base, const std::string& gross, Record master) {
  Record row{{"Matrahi", base}, {"Ucrettoplami", gross}};
  EXPECT_EQ(core::ComputeTaxes(row, master), 0);
  return row.Get("Gelirvergisi");
}

TEST(IncomeTax, TaxesEachPartAtItsBracketsRate) {
  struct Case {
    const char* what;
    const char* base;
    const char* gross;
    const char* tax;
  };
  const Case cases[] = {
      {"inside bracket 1: 1000 x 15 %", "0", "1000", "150.00"},
      {"crossing L1: 500 x 15 % + 500 x 20 %", "109500", "1000", "175.00"},
      {"new base exactly on L1 stays in bracket 1", "109000", "1000", "150.00"},
      {"base exactly on L1: all in bracket 2", "110000", "1000", "200.00"},
      // Kuruş on the limit, where a tax a hair under its kuruş would lose it:
      // 4.80 x 20 % = 0.96, 3.80 x 20 % = 0.76, and 0.40 x 15 % = 0.06 up to L1.
      {"base on L1, gross 4.80", "110000.00", "4.80", "0.96"},
      {"base on L1, gross 3.80", "110000.00", "3.80", "0.76"},
      {"new base reaching L1 by 0.40", "109999.60", "0.40", "0.06"},
      // Crosses L1 and L2: 500 x 15 % = 75, 120000 x 20 % = 24000, 79500 x 27 % = 21465.
      // (Taxing the whole 199500 above L1 at 20 % would have given 39975.00.)
      {"crossing L1 and L2", "109500", "200000", "45540.00"},
      // 10000 x 15 % = 1500, 120000 x 20 % = 24000, 350000 x 27 % = 94500,
      // 2420000 x 35 % = 847000, 100000 x 40 % = 40000.
      {"crossing four limits", "100000", "3000000", "1007000.00"},
      {"base at L5: everything at 45 %", "4000000", "20000", "9000.00"},
      {"base above L5", "4100000", "20000", "9000.00"},
      // 1000 x 40 % = 400, 19000 x 45 % = 8550.
      {"crossing L5", "3999000", "20000", "8950.00"},
      // 1006.66 x 15 % = 150.999: cut, never rounded.
      {"cut to kurus", "0", "1006.66", "150.99"},
      {"zero gross", "50000", "0.00", "0.00"},
      // A correction that takes the base back over L1 gives back the tax of
      // both parts: 500 x 20 % + 500 x 15 %.
      {"negative gross back over L1", "110500", "-1000", "-175.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IncomeTaxText(c.base, c.gross, pay_month_fixture::Master()), c.tax);
  }
}

TEST(IncomeTax, DilimSixDoesNotChangeTheTax) {
  Record master = pay_month_fixture::Master();
  master.Set("Dilim6", "4005000");
  // M below L5, S above Dilim6: 1000 x 40 % + 19000 x 45 %.
  EXPECT_EQ(IncomeTaxText("3999000", "20000", master), "8950.00");
  EXPECT_EQ(IncomeTaxText("4000000", "20000", master), "9000.00");
}

TEST(IncomeTax, AnEmptyBracketIsSkipped) {
  // L3 = L2 is accepted by the bracket check; the month that crosses that
  // limit crosses both, and bracket 3 holds nothing: 10000 x 20 % + 10000 x 35 %.
  Record master = pay_month_fixture::Master();
  master.Set("Dilim3", "230000");
  EXPECT_EQ(IncomeTaxText("220000", "20000", master), "5500.00");
}

TEST(IncomeTax, LimitsRunningBackwardsLeaveAnEmptyBracket) {
  // L2 below L1 is refused by the bracket check; should such limits reach the
  // tax all the same, bracket 2 holds nothing and no part is taxed twice or
  // given back: 5000 x 15 % + 5000 x 27 %.
  Record master = pay_month_fixture::Master();
  master.Set("Dilim2", "100000");
  EXPECT_EQ(IncomeTaxText("105000", "10000", master), "2100.00");
}

TEST(IncomeTax, OneBracketUsesTheGrossItself) {
  core::TaxBrackets brackets;
  brackets.limits = {110000, 230000, 580000, 3000000, 4000000};
  brackets.percents = {15, 20, 27, 35, 40, 45};
  // Inside one bracket the tax is exactly gross / 100 x rate, whatever the base.
  for (long double base : {0.0L, 12345.67L, 109999.8L, 200000.01L}) {
    SCOPED_TRACE(static_cast<double>(base));
    const long double gross = 0.1L;
    const int bracket = base < 110000 ? 0 : 1;
    EXPECT_EQ(core::IncomeTax(base, gross, brackets), gross / 100 * brackets.percents[bracket]);
  }
}

TEST(IncomeTax, StampTaxDeductionsAndNetAreMadeOfCutAmounts) {
  struct Case {
    const char* what;
    const char* base;
    const char* gross;
    const char* income;
    const char* stamp;
    const char* deductions;
    const char* net;
  };
  const Case cases[] = {
      // 1000 x 0.00759 = 7.59; 150 + 7.59; 1000 - 157.59.
      {"plain", "0", "1000", "150.00", "7.59", "157.59", "842.41"},
      // 1000.99 x 0.00759 = 7.5975141; 1000.99 x 15 % = 150.1485.
      {"stamp tax cut", "0", "1000.99", "150.14", "7.59", "157.73", "843.26"},
      // 150.999 -> 150.99 and 1006.66 x 0.00759 = 7.6405494 -> 7.64; the
      // deductions are 150.99 + 7.64 = 158.63, not the cut of 158.6395494.
      {"sum of the cut values", "0", "1006.66", "150.99", "7.64", "158.63", "848.03"},
      {"crossing L1", "109500", "1000", "175.00", "7.59", "182.59", "817.41"},
      {"zero gross", "0", "0.00", "0.00", "0.00", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record row{{"Matrahi", c.base}, {"Ucrettoplami", c.gross}};
    ASSERT_EQ(core::ComputeTaxes(row, pay_month_fixture::Master()), 0);
    EXPECT_EQ(row.Get("Gelirvergisi"), c.income);
    EXPECT_EQ(row.Get("Damgavergisi"), c.stamp);
    EXPECT_EQ(row.Get("KesintiToplami"), c.deductions);
    EXPECT_EQ(row.Get("Netelegecen"), c.net);
  }
}

// Amounts whose exact value sits on a kuruş, or half a kuruş past one, where a
// binary fraction lands just below it; and bases a kuruş either side of a limit.
TEST(IncomeTax, KurusEdges) {
  struct Case {
    const char* what;
    const char* base;
    const char* gross;
    const char* stampRate;
    const char* income;
    const char* stamp;
    const char* deductions;
    const char* net;
  };
  const Case cases[] = {
      // 16.00 / 100 x 15 = 2.40 exactly (2.3999... in binary); 16 x 0.00759 = 0.12144.
      {"2.40 is not 2.39", "0", "16.00", "0.00759", "2.40", "0.12", "2.52", "13.48"},
      // 1000.20 x 15 % = 150.03; 1000.20 x 0.00759 = 7.591518; net 1000.20 - 157.62.
      {"150.03 is not 150.02", "0", "1000.20", "0.00759", "150.03", "7.59", "157.62", "842.58"},
      // 9000 x 0.00759 = 68.31 exactly; 9000 x 15 % = 1350; net 9000 - 1418.31.
      {"68.31 is not 68.30", "0", "9000.00", "0.00759", "1350.00", "68.31", "1418.31", "7581.69"},
      // Half a kuruş is cut, not rounded: 1000.10 x 15 % = 150.015; stamp 7.590759.
      {"x.xx5 is cut", "0", "1000.10", "0.00759", "150.01", "7.59", "157.60", "842.50"},
      // No stamp tax: the deductions are the income tax alone.
      {"zero stamp rate", "0", "1000.99", "0", "150.14", "0.00", "150.14", "850.85"},
      {"zero stamp rate written with decimals", "0", "1000.00", "0.0000000", "150.00", "0.00", "150.00", "850.00"},
      // 109500 + 1000.10 crosses L1: 500 x 15 % = 75 and 500.10 x 20 % = 100.02.
      {"crossing L1 with kuruş", "109500", "1000.10", "0", "175.02", "0.00", "175.02", "825.08"},
      // 100000.01 + 9999.99 lands exactly on L1: all of it at 15 %, 1499.9985.
      {"new base on L1 from kuruş", "100000.01", "9999.99", "0", "1499.99", "0.00", "1499.99", "8500.00"},
      // A base on L1 puts the whole month into bracket 2: 1000.05 x 20 % = 200.01.
      {"base on L1, kuruş gross", "110000.00", "1000.05", "0", "200.01", "0.00", "200.01", "800.04"},
      // A kuruş under L2: 0.01 x 20 % + 10000.00 x 27 % = 2700.002.
      {"a kuruş under L2", "229999.99", "10000.01", "0", "2700.00", "0.00", "2700.00", "7300.01"},
      // A kuruş under L5: 0.01 x 40 % + 19999.99 x 45 % = 0.004 + 8999.9955 = 8999.9995.
      {"a kuruş under L5", "3999999.99", "20000.00", "0", "8999.99", "0.00", "8999.99", "11000.01"},
      // From a kuruş under L1 to a kuruş over L3: 0.0015 + 24000 + 94500 + 0.0035.
      {"three brackets by a kuruş each side", "109999.99", "470000.02", "0", "118500.00", "0.00", "118500.00",
       "351500.02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    master.Set("Damgavergisi", c.stampRate);
    Record row{{"Matrahi", c.base}, {"Ucrettoplami", c.gross}};
    ASSERT_EQ(core::ComputeTaxes(row, master), 0);
    EXPECT_EQ(row.Get("Gelirvergisi"), c.income);
    EXPECT_EQ(row.Get("Damgavergisi"), c.stamp);
    EXPECT_EQ(row.Get("KesintiToplami"), c.deductions);
    EXPECT_EQ(row.Get("Netelegecen"), c.net);
  }
}

// Income tax 150.999 and stamp tax 7.598974: the deductions are 150.99 + 7.59 =
// 158.58, the sum of the cut taxes, and not 158.597974 cut to 158.59.
TEST(IncomeTax, DeductionsAddTheCutTaxesNotTheFullOnes) {
  Record master = pay_month_fixture::Master();
  // 1006.66 x 15 % = 150.999; 1006.66 x 0.0075487 = 7.598974342.
  master.Set("Damgavergisi", "0.0075487");
  Record row{{"Matrahi", "0"}, {"Ucrettoplami", "1006.66"}};
  ASSERT_EQ(core::ComputeTaxes(row, master), 0);
  EXPECT_EQ(row.Get("Gelirvergisi"), "150.99");
  EXPECT_EQ(row.Get("Damgavergisi"), "7.59");
  EXPECT_EQ(row.Get("KesintiToplami"), "158.58");
  EXPECT_EQ(row.Get("Netelegecen"), "848.08");  // 1006.66 - 158.58
}

TEST(IncomeTax, ATaxTooLargeToWriteFailsWithoutRaising) {
  // A gross of 1e309 is a number, but its tax is too large to write as an
  // amount: the row fails and nothing is written.
  Record master = pay_month_fixture::Master();
  Record row{{"Matrahi", "0"}, {"Ucrettoplami", "1e309"}, {"Gelirvergisi", "1.00"}, {"Netelegecen", "4.00"}};
  int result = 0;
  EXPECT_NO_THROW(result = core::ComputeTaxes(row, master));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(row.Get("Gelirvergisi"), "1.00");
  EXPECT_EQ(row.Get("Netelegecen"), "4.00");
}

TEST(IncomeTax, TextThatIsNotANumberFailsWithoutWritingLaterFields) {
  const Record untouched{
      {"Gelirvergisi", "1.00"}, {"Damgavergisi", "2.00"}, {"KesintiToplami", "3.00"}, {"Netelegecen", "4.00"}};
  struct Case {
    const char* what;
    const char* base;
    const char* gross;
    const char* field;  // master-data field spoilt, or ""
    const char* incomeAfter;
  };
  const Case cases[] = {
      {"base", "abc", "1000", "", "1.00"},
      {"empty base", "", "1000", "", "1.00"},
      {"gross", "0", "1,000.00", "", "1.00"},
      {"bracket limit", "0", "1000", "Dilim3", "1.00"},
      {"percentage", "0", "1000", "Yuzde2", "1.00"},
      // The income tax is written before the stamp-tax rate is read.
      {"stamp-tax rate", "0", "1000", "Damgavergisi", "150.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record master = pay_month_fixture::Master();
    if (*c.field) master.Set(c.field, "x");
    Record row = untouched;
    row.Set("Matrahi", c.base);
    row.Set("Ucrettoplami", c.gross);
    EXPECT_EQ(core::ComputeTaxes(row, master), 1);
    EXPECT_EQ(row.Get("Gelirvergisi"), c.incomeAfter);
    EXPECT_EQ(row.Get("Damgavergisi"), "2.00");
    EXPECT_EQ(row.Get("KesintiToplami"), "3.00");
    EXPECT_EQ(row.Get("Netelegecen"), "4.00");
  }
}

}  // namespace
