#!/bin/sh
# Makes base/upcase.txt, the table by which quirma folds names as exFAT and
# NTFS compare them: Unicode's simple uppercase mapping (field 12 of
# UnicodeData.txt) of the Basic Multilingual Plane, which is what exFAT's
# default up-case table and NTFS's $UpCase hold.
#
#   sh tools/make_upcase.sh [UnicodeData.txt] > base/upcase.txt
#
# The data file defaults to Debian's (package unicode-data). The output is a
# list of runs, one a line: the first and the last code point (hexadecimal),
# the difference to add (decimal) and the step, 1 where every code point of
# the run maps, 2 where every other one does (upper and lower case letters
# that alternate). The runs ascend and do not overlap; the build turns them
# into the table (base/upcase_table.cmake).
set -eu
data=${1:-/usr/share/unicode/UnicodeData.txt}
[ -r "$data" ] || { echo "make_upcase: cannot read $data (apt-get install unicode-data)" >&2; exit 2; }
version=$(dpkg-query -W -f '${Version}' unicode-data 2> /dev/null || echo unknown)
echo "# Unicode's simple uppercase mapping of the Basic Multilingual Plane, made by"
echo "# tools/make_upcase.sh from UnicodeData.txt (unicode-data $version)."
echo "# FIRST LAST DELTA STEP: every STEP-th code point from FIRST to LAST maps to"
echo "# itself plus DELTA."
# mawk, Debian's awk, has no strtonum: hexadecimal is read by hand.
awk -F';' '
function hex(text,   i, value) {
  value = 0
  for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789ABCDEF", substr(text, i, 1)) - 1
  return value
}
function flush() {
  if (first >= 0) printf "%04X %04X %d %d\n", first, last, delta, step
}
BEGIN { first = -1 }
$13 != "" {
  point = hex($1)
  upper = hex($13)
  if (point > 65535 || upper > 65535) next
  difference = upper - point
  # A run goes on while the difference stays and the code points keep
  # their step; its second code point sets the step.
  if (first >= 0 && difference == delta &&
      (point - last == step || (first == last && point - last == 2))) {
    if (first == last) step = point - last
    last = point
    next
  }
  flush()
  first = point
  last = point
  delta = difference
  step = 1
}
END { flush() }
' "$data"
