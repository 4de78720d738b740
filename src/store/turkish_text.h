// UTF-8 text with Turkish case rules and Turkish alphabetical order.
// Every routine here works on code points (a byte that is not valid UTF-8
// counts as one character of its own and passes through unchanged), and none
// of them looks at the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store {

// Number of characters. A character is one code point together with the
// combining marks that follow it ("S" + U+0327 is one "Ş"), so decomposed
// text measures and cuts as its composed form would.
std::size_t Utf8Length(std::string_view s);

// The first maxChars characters; never splits a character, nor parts a
// letter from its combining marks.
std::string Utf8Cut(std::string_view s, std::size_t maxChars);

// Turkish case rules: i <-> İ, ı <-> I, plus ç ğ ö ş ü and every other letter
// of the Windows-1254 code page. Characters without a case pass unchanged.
std::string TurkishUpper(std::string_view s);
std::string TurkishLower(std::string_view s);

// Turkish alphabetical order, case folded by Turkish rules:
// a b c ç d e f g ğ h ı i j k l m n o ö p (q) r s ş t u ü v (w x) y z.
// Blanks, punctuation and digits come before letters; accented letters that
// are not Turkish (â, î, û...) sort with their base letter and only break
// ties. Texts that differ only in case compare equal (0), so a stable sort
// keeps them in their original order. Result <0, 0 or >0.
int TurkishCompare(std::string_view a, std::string_view b);

// Equal once both are lower-cased by Turkish rules ("işçi" == "İŞÇİ").
bool TurkishEqualsCaseBlind(std::string_view a, std::string_view b);
// s begins with prefix once both are lower-cased by Turkish rules.
bool TurkishStartsWithCaseBlind(std::string_view s, std::string_view prefix);

// Names of files, tables and fields are compared the way Windows compares
// them: case-blind, and without telling the dotted and dotless i apart
// ("GiTRB.mdb", "GITRB.MDB" and "gıtrb.mdb" name one file).
bool NamesEqualCaseBlind(std::string_view a, std::string_view b);

}  // namespace store
