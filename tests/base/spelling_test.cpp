// Names as the file systems that ignore case fold them, and the short (8.3)
// names that Windows makes, by which a search by spelling lets two names
// meet.
#include <gtest/gtest.h>

#include <string>

#include "base/base.h"

namespace quirma::base {
namespace {

// Each code point of the BMP by Unicode's simple uppercase mapping, as
// exFAT's up-case table and NTFS's $UpCase hold it, ASCII letters then in
// lower case; beyond the BMP nothing maps, and a name that is no UTF-8 has
// its ASCII letters folded alone.
TEST(Spelling, NamesFoldByTheSimpleUppercaseMappingOfTheBmp) {
  struct Case {
    const char* name;
    const char* folded;
  } cases[] = {
      {"Foo.JAVA", "foo.java"},
      {"\u00c9.java", "\u00c9.java"},                    // É
      {"\u00e9.java", "\u00c9.java"},                    // é
      {"\u00ff", "\u0178"},                              // ÿ: Ÿ, beyond Latin-1
      {"\u00b5", "\u039c"},                              // the micro sign: Greek capital mu
      {"\u03c3\u03c2\u03a3", "\u03a3\u03a3\u03a3"},      // σ, final ς, Σ
      {"\u0434\u0451", "\u0414\u0401"},                  // Cyrillic д, ё
      {"Stra\u00dfe", "stra\u00dfe"},                    // ß has no simple mapping
      {"\u01c5\u01c6\u01c4", "\u01c4\u01c4\u01c4"},      // titlecase ǅ, ǆ, Ǆ
      {"\u0131\u017f", "is"},                            // dotless ı and long ſ map into ASCII
      {"\u212a", "\u212a"},                              // the Kelvin sign is no K
      {"\U00010428\U00010400", "\U00010428\U00010400"},  // Deseret: beyond the BMP
      {"\xc9.JAVA", "\xc9.java"},                        // Latin-1, no UTF-8
      {"\xc3\xa9\xff.JAVA", "\xc3\xa9\xff.java"},        // é, then a stray byte
      {"\xc0\xaf", "\xc0\xaf"},                          // an overlong '/'
      {"\xed\xa0\x80", "\xed\xa0\x80"},                  // a surrogate
      {"\xe0\xa4", "\xe0\xa4"},                          // cut short
  };
  for (const Case& c : cases) EXPECT_STREQ(foldedName(c.name), c.folded) << c.name;
}

TEST(Spelling, NamesMayBeOneWhereTheyFoldAlikeOrOneIsTheOthersShortName) {
  struct Case {
    const char* a;
    const char* b;
    bool one;
  } cases[] = {
      {"Foo.java", "foo.java", true},
      {"Foo.java", "Fo.java", false},
      {"\u00c9.java", "\u00e9.java", true},
      {"\u00c9.java", "E.java", false},
      {"stra\u00dfe.java", "STRASSE.java", false},
      {"\u01c5.java", "\u01c6.java", true},
      {"\u03c3.java", "\u03c2.java", true},
      {"\u0131.java", "I.java", true},
      {"K.java", "\u212a.java", false},
      {"\U00010428.java", "\U00010400.java", false},
      {"\xc9.java", "\xe9.java", false},
      // Short names, either way round: the stem begins the base, spaces and
      // dots left out, or two characters do before a hash of 4 hexadecimal
      // digits; the extension is the first characters, up to 3.
      {"FOOBAR~1.JAV", "foobarbaz.java", true},
      {"foobarbaz.java", "FOOBAR~1.JAV", true},
      {"FOOBA~12.JAV", "foobarbaz.java", true},
      {"FO1A2B~1.JAV", "foobarbaz.java", true},
      {"MYDOCU~1", "My Documents", true},
      {"PROGRA~1", "Program Files", true},
      {"A_B~1.TXT", "a+b c.txt", true},
      {"\u00c9COLE~1.JAV", "\u00e9coledesbeauxarts.java", true},
      {"FOOBAR~1.JA", "foobarbaz.ja", true},
      {"FOOBAR~1.JAV", "foobaz.java", false},
      {"FO1A2B~1.JAV", "barbaz.java", false},
      {"FOOBAR~1.JAV", "foobarbaz.class", false},
      {"FOOBAR~1.JA", "foobarbaz.java", false},
      {"FOOBAR~1.JAV", "foobarbaz", false},
      {"FOOBAR~1", "foobarbaz.java", false},
      // Not in the form of a short name: a '~' alone, an extension of 4,
      // a stem of 8, no digit, more than one '.', no stem.
      {"foo~bar.java", "foo~baz.java", false},
      {"FOO~1.JAVA", "foobar.java", false},
      {"FOOBARBA~1.JAV", "foobarbaz.java", false},
      {"FOOBAR~.JAV", "foobarbaz.java", false},
      {"FOOBAR~1.JAV.quirma", "foobarbaz.java.quirma", false},
      {"~1.JAV", "foobarbaz.java", false},
      {"foobarbaz.java", "~1.JAV", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mayBeOneName(c.a, c.b), c.one) << c.a << " " << c.b;
}

}  // namespace
}  // namespace quirma::base
