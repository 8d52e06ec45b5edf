/*
 * Helpers for NUL-terminated texts. Every new text comes from newString, so each one ends in a NUL
 * one byte past its counted length. Copies, joins and integer appends all count their lengths
 * first, then fill a text of exactly that size. Index ranges in substring and the find functions
 * include both ends, and a search that fails returns the index just past its range. compareStrings
 * gives 0, 2 or 3, not a signed difference, and every character test covers ASCII only.
 */
#include "base/base.h"

#include <climits>
#include <cstring>

namespace quirma::base {

// A negative count is clamped to zero, so the result is always at least the terminating NUL held
// in the one extra byte.
char* newString(int n) {
  if (n < 0) n = 0;
  char* s = static_cast<char*>(allocAtomic(static_cast<std::size_t>(n) + 1));
  s[n] = '\0';
  return s;
}

void releaseString(String s) {
  if (s != nullptr) releaseRecord(const_cast<char*>(s));
}

int stringLength(String s) {
  return s == nullptr ? 0 : static_cast<int>(std::strlen(s));
}

// At most n characters are copied and the NUL may land at dst[n], so dst needs n + 1 bytes;
// systemReason passes its size minus one for this.
void copyStringBounded(String src, char* dst, int n) {
  int i = 0;
  for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
  dst[i] = '\0';
}

// The bytes need not end in a NUL; NULs inside them are copied, but stringLength of the result
// would stop at the first one.
String copyBytes(const char* bytes, int n) {
  char* s = newString(n);
  if (n > 0) std::memcpy(s, bytes, static_cast<std::size_t>(n));
  return s;
}

// The lengths are given rather than measured, so either part may be an unterminated piece, such as
// the digit buffer in appendIntCounted.
String concatCounted(String a, int la, String b, int lb) {
  char* s = newString(la + lb);
  if (la > 0) std::memcpy(s, a, static_cast<std::size_t>(la));
  if (lb > 0) std::memcpy(s + la, b, static_cast<std::size_t>(lb));
  return s;
}

String concatStrings(String a, String b) {
  return concatCounted(a, stringLength(a), b, stringLength(b));
}

namespace {

// Decimal digits of v into the end of buf; returns the first used index.
// Works on the unsigned magnitude so that the smallest value never negates.
int formatDecimal(std::int64_t v, char (&buf)[24]) {
  // For v = -42: magnitude 42, '2' goes to index 23, '4' to 22, '-' to 21, and 21 is returned; 24
  // bytes hold 20 digits plus a sign.
  std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v)
                                  : static_cast<std::uint64_t>(v);
  int i = sizeof buf;
  // The do-while writes one digit even for zero, giving "0".
  do {
    buf[--i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) buf[--i] = '-';
  return i;
}

}  // namespace

String appendIntCounted(String a, int la, std::int64_t v) {
  char buf[24];
  int first = formatDecimal(v, buf);
  // The digits are not NUL-terminated, so their count is passed: 24 - 21 = 3 for -42.
  return concatCounted(a, la, buf + first, static_cast<int>(sizeof buf) - first);
}

String appendInt(String a, std::int64_t v) {
  return appendIntCounted(a, stringLength(a), v);
}

String intToString(std::int64_t v) {
  return appendIntCounted("", 0, v);
}

// Bytes compare as unsigned; 2 means a sorts first, 3 means b does, and a proper prefix sorts
// first ("ab" against "abc" gives 2 at index 2).
int compareStrings(String a, String b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    if (*x != *y) {
      if (*x == 0) return 2;
      if (*y == 0) return 3;
      return *x < *y ? 2 : 3;
    }
    if (*x == 0) return 0;
  }
}

// Both ends are included: substring("hello", 1, 3) copies 3 bytes, "ell"; to < from yields an
// empty text, which is what trimBlanks relies on for an all-blank input.
String substring(String s, int from, int to) {
  if (to < from) return newString(0);
  return copyBytes(s + from, to - from + 1);
}

String charToString(char c) {
  char* s = newString(1);
  s[0] = c;
  return s;
}

String repeatChar(int n, char c) {
  char* s = newString(n);
  if (n > 0) std::memset(s, c, static_cast<std::size_t>(n));
  return s;
}

// Leading blanks and vertical tabs are skipped, then an optional sign, then at least one digit;
// parsing stops at the first non-digit, so "12abc" gives 12.
bool parseInt(String s, int* value) {
  if (s == nullptr) return false;
  int i = 0;
  while (isBlank(static_cast<unsigned char>(s[i])) || s[i] == '\v') ++i;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (!isDecimalDigitChar(static_cast<unsigned char>(s[i]))) return false;
  std::int64_t magnitude = 0;
  for (; isDecimalDigitChar(static_cast<unsigned char>(s[i])); ++i) {
    magnitude = magnitude * 10 + (s[i] - '0');
    // The cap is INT_MAX + 1, so "-2147483648" is accepted while "2147483648" fails the range
    // check below, and the 64-bit magnitude never overflows.
    if (magnitude > static_cast<std::int64_t>(INT_MAX) + 1) return false;
  }
  std::int64_t v = negative ? -magnitude : magnitude;
  if (v > INT_MAX || v < INT_MIN) return false;
  *value = static_cast<int>(v);
  return true;
}

bool charInString(char c, String s) {
  for (; *s != '\0'; ++s) {
    if (*s == c) return true;
  }
  return false;
}

// The blanks are backspace, tab, line feed, form feed, carriage return and space; vertical tab
// (11) is not one of them.
bool isBlank(unsigned char c) {
  return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

bool isLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDecimalDigitChar(unsigned char c) {
  return c >= '0' && c <= '9';
}

char lowerAsciiChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAsciiChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// An empty text counts as all digits.
bool isAllDigits(String s) {
  for (; *s != '\0'; ++s) {
    if (!isDecimalDigitChar(static_cast<unsigned char>(*s))) return false;
  }
  return true;
}

String lowerCaseCopy(String s) {
  int n = stringLength(s);
  char* copy = newString(n);
  for (int i = 0; i < n; ++i) copy[i] = lowerAsciiChar(s[i]);
  return copy;
}

// Each separator ends a piece, so "a,,b" gives "a", "" and "b", and "" gives one empty piece;
// pieces are consed in reverse and then reversed.
StringList splitString(String s, char separator) {
  StringList pieces = nullptr;
  int start = 0;
  int n = stringLength(s);
  for (int i = 0; i <= n; ++i) {
    if (i == n || s[i] == separator) {
      pieces = cons<String>(copyBytes(s + start, i - start), pieces);
      start = i + 1;
    }
  }
  return reverseList(pieces);
}

String joinStrings(StringList list, String separator) {
  if (list == nullptr) return newString(0);
  // A one-element list returns its own head, not a copy; an empty list gives a new empty text.
  if (list->tail == nullptr) return list->head;
  int sepLength = stringLength(separator);
  int total = 0;
  for (StringList p = list; p != nullptr; p = p->tail) {
    total += stringLength(p->head) + (p->tail != nullptr ? sepLength : 0);
  }
  char* joined = newString(total);
  char* out = joined;
  for (StringList p = list; p != nullptr; p = p->tail) {
    int n = stringLength(p->head);
    std::memcpy(out, p->head, static_cast<std::size_t>(n));
    out += n;
    if (p->tail != nullptr) {
      std::memcpy(out, separator, static_cast<std::size_t>(sepLength));
      out += sepLength;
    }
  }
  return joined;
}

String trimBlanks(String s) {
  int first = 0;
  // For an empty text last is -1, so both loops are skipped and substring returns empty.
  int last = stringLength(s) - 1;
  while (first <= last && isBlank(static_cast<unsigned char>(s[first]))) ++first;
  while (last >= first && isBlank(static_cast<unsigned char>(s[last]))) --last;
  return substring(s, first, last);
}

String replaceCharCopy(String s, char from, char to) {
  int n = stringLength(s);
  char* copy = newString(n);
  for (int i = 0; i < n; ++i) copy[i] = s[i] == from ? to : s[i];
  return copy;
}

// Not found returns to + 1, one past the inclusive range.
int findCharInSetForward(String s, String set, int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (charInString(s[i], set)) return i;
  }
  return to + 1;
}

int findCharForward(String s, char c, int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (s[i] == c) return i;
  }
  return to + 1;
}

// Scans down from start to bound inclusive; not found returns bound - 1.
int findCharBackward(String s, char c, int bound, int start) {
  for (int i = start; i >= bound; --i) {
    if (s[i] == c) return i;
  }
  return bound - 1;
}

bool occursAtIgnoreCase(String s, String t, int i) {
  int ls = stringLength(s);
  int lt = stringLength(t);
  // Also rejects a t longer than s, since endsWithIgnoreCase then passes a negative i.
  if (i < 0 || ls < i + lt) return false;
  for (int k = 0; k < lt; ++k) {
    if (lowerAsciiChar(s[i + k]) != lowerAsciiChar(t[k])) return false;
  }
  return true;
}

bool endsWithIgnoreCase(String s, String t) {
  return occursAtIgnoreCase(s, t, stringLength(s) - stringLength(t));
}

bool startsWith(String s, String prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

}  // namespace quirma::base
