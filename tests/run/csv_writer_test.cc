// The CSV writer: which fields each style quotes, and how a row is put together.
#include "run/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace korvadelin {
namespace {

TEST(CsvWriter, FieldsQuotedOnlyWhereTheQuotedStyleNeedsIt) {
  const struct {
    std::string_view field;
    std::string_view rfc4180;
    std::string_view plain;
  } cases[] = {
      {"", "", ""},
      {"12.4", "12.4", "12.4"},
      {"a,b", "\"a,b\"", "a,b"},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "say \"hi\""},
      {" lead", "\" lead\"", " lead"},
      {"trail ", "\"trail \"", "trail "},
      {"in side", "in side", "in side"},
      {"two\r\nlines", "\"two\r\nlines\"", "two\r\nlines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    std::string quoted;
    append_csv_field(quoted, c.field, kRfc4180Csv);
    EXPECT_EQ(quoted, c.rfc4180);
    std::string plain;
    append_csv_field(plain, c.field, kPlainCsv);
    EXPECT_EQ(plain, c.plain);
  }
}

TEST(CsvWriter, RowsSeparateFieldsAndEndInTheirStyle) {
  std::string out = "head\n";
  CsvRow(out, kPlainCsv).field("2015-03-03").number(10).field("").number(-7).end();
  EXPECT_EQ(out, "head\n2015-03-03,10,,-7\n");
  std::string audit;
  CsvRow(audit).field("x,y").number(0).field("").end();
  CsvRow(audit).end();  // a row without fields is a bare row end
  EXPECT_EQ(audit, "\"x,y\",0,\r\n\r\n");
}

}  // namespace
}  // namespace korvadelin
