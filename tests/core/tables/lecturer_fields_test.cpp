/*
 * Checks the column list that LecturerGridColumns builds for one month's calendar. Every column is
 * read-only and no field appears twice. Every bound field is present, along with the tax,
 * deduction and net-pay fields. Sicilno comes first. Chosen columns have the expected captions,
 * widths and hint. Day columns show their day number over a short weekday name taken from the
 * calendar, and the name is left empty past the month's last day.
 */
#include "core/tables/lecturer_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/pay_month_fixture.h"

namespace core {
namespace {

TEST(LecturerFields, TheListIsHeadedAsTheReportsHeadIt) {
  const MonthCalendar calendar = pay_month_fixture::Calendar(30, 1);  // April 2024: the 1st a Monday
  const std::vector<ListColumn> columns = LecturerGridColumns(calendar);
  std::map<std::string, const ListColumn*> byField;
  for (const ListColumn& c : columns) {
    // Read-only throughout: the list only shows figures and is never typed into.
    EXPECT_TRUE(c.readOnly) << c.field;
    EXPECT_FALSE(byField.count(c.field)) << c.field << " twice";
    byField[c.field] = &c;
  }
  // Every bound field, and the taxes and net pay that the panel lacks.
  for (const std::string& field : BoundFields()) EXPECT_TRUE(byField.count(field)) << field;
  for (const char* field : {"Gelirvergisi", "Damgavergisi", "KesintiToplami", "Netelegecen"}) {
    EXPECT_TRUE(byField.count(field)) << field;
  }
  EXPECT_EQ(columns.front().field, "Sicilno");
  const struct {
    const char* field;
    const char* caption;
    int width;
  } cases[] = {
      {"Sicilno", "Sicil No", 5},
      {"Adi", "Adı", 25},
      {"Soyadi", "Soyadı", 25},
      {"Unvani", "Unvanı", 25},
      {"Banno", "IBAN", 26},
      {"VergiKimlikNo", "T.C. Kimlik No", 11},
      {"Netelegecen", "Net Ele Geçen TL", 10},
      {"T1", "T1\nPt", 3},
      {"D3", "D3\nÇa", 3},
      {"T31", "T31\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ASSERT_TRUE(byField.count(c.field));
    EXPECT_EQ(byField[c.field]->caption, c.caption);
    EXPECT_EQ(byField[c.field]->width, c.width);
  }
  EXPECT_EQ(byField["D3"]->hint, "3 Çarşamba: diğer ders yükü (zamsız+zamlı)");
  // FieldCaption is a separate lookup from the grid's captions. A day field gives just its name,
  // with no weekday line, and an unknown field also gives its own name.
  EXPECT_EQ(FieldCaption("T12"), "T12");
  EXPECT_EQ(FieldCaption("Teoriktoplam"), "Teorik Saat");
  EXPECT_EQ(FieldCaption("T32"), "T32");  // no such day: the field's own name
  EXPECT_EQ(FieldCaption("Sirano"), "Sirano");
}

}  // namespace
}  // namespace core
