#!/usr/bin/env python3
"""Erroneous statements read alike with and without `enum`.

    python3 tools/recovery_sweep.py [BINARY] [-v]

Builds erroneous statements from a table of statement forms, each with an
error token put in its gap, inside several kinds of block (a method body, a
constructor body, a nested block, a switch group, the bodies of if, else,
while, for and a label, an initializer), runs the program over all of them at
the default level and with -noenum, and compares the messages file by file.
One difference belongs to `enum` and is left out: after modifiers inside a
block the default level can also read `enum`, so it announces a missing
`class` ("class  expected ") where the other level reports the keyword
missing with the symbol it met. One form is known to differ and is counted
apart (KNOWN below). Prints the counts (and with -v every case that
differs); exits 1 when any other case differs. BINARY (a path from the
current directory) defaults to the repository's build/quirma.

Every case is a file with a syntax error, so a run goes to its end with
inputs refused: a run that stops (the program's fatal status 1, say an open
comment that ends the whole run), ends by a signal, or leaves a case neither
written nor reported stops the sweep with exit status 2 and says which,
since the messages it did not write would count as alike on both levels.
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

FORMS = [
    "x = 1 @;", "x = a @;", "f(a, @);", "f(@);", "this.f(@);", "x = new A(@);",
    "x = c ? a : @;", "x = c ? @ : b;", "x = (int) @;", "x = (String[]) @;",
    "x = (a) @;", "x = a + @;", "x = a * @;", "x = a && @;", "x = a || @;",
    "x = a == @;", "x = a < @;", "x = a << @;", "x = a & @;", "x = a | @;",
    "x = a ^ @;", "x = a instanceof @;", "x = -@;", "x = !@;", "x = ++@;",
    "x = super. @;", "x = a[@];", "x = a[1] @;", "a[@] = 1;", "x = a.b(@).c;",
    "x = new int[@];", "x = new int[] {1, @};", "x = @;", "x @ = 1;", "x += @;",
    "a.b.c @;", "a.b(c) @;", "new A() @;", "x++ @;", "++x @;", "(x) @;",
    "int x = @;", "int x = 1 @;", "int x @;", "int @;", "A<B> x = @;",
    "final int x = @;", "int[] a = {1, @};", "if (@) y();", "if (a @) y();",
    "if (a) @ else y();", "if (a) y(); else @", "while (@) y();",
    "while (a @) ;", "do @ while (a);", "do y(); while (@);",
    "do y(); while (a @);", "for (@;;) ;", "for (i = 0; @; i++) ;",
    "for (i = 0; i < n; @) ;", "for (int i = 0; i < n @; i++) ;",
    "for (String s : @) ;", "for (String s : a @) ;", "return @;",
    "return a @;", "throw @;", "throw a @;", "switch (@) {}",
    "switch (a) { case @: }", "switch (a) { case 1: x = @; }",
    "switch (a) { default: @ }", "synchronized (@) {}", "assert @;",
    "assert a : @;", "try { @ } catch (E e) {}", "try {} catch (@) {}",
    "label: @", "break @;", "continue @;", "{ @ }", "x = a.@;", "x = a.b.@;",
    "x = this.@;", "x = A.class @;", "x = a[1](2) @;", "x = f(a) @;",
    "x = new A[] @;", "x = (a + b) @;", "x = (int[]) @;", "x = a ? b @ : c;",
    "super @;", "super.@;", "super.f(@);", "this @;", "this.@;", "this(@);",
    "super(@);", "void @;", "void.@;", "int @ x;", "int[] @;", "int.@;",
    "(@);", "(a) @ b;", "new @;", "new A(@) @;", "a.b @ c;", "a[1] @;",
    "a(@);", "A<@> x;", "A<B> @;", "A<B<C>> x @;", "final @;", "@ x;",
    "@ x = 1;", "@;", "x.super.@;", "int.class @;", "new int[1] @;",
    "synchronized (a) @", "try @", "try {} @", "try {} finally @",
    "switch (a) @", "assert a @;", "x = a instanceof A @;", "x = (A<B>) @;",
    "x = new A<B>(@);", "x = a.<T>f(@);", "x = new A() {} @;",
    "x = new A[] {@};", "x = a.new B(@);", "for (int i = 0, @; ;) ;",
    "for (;; i++, @) ;", "x = (@) y;", "x = (a.b) @;", "x = (a[]) @;",
    "x = (A<B>[]) @;", "x = a < b @;",
]
TOKENS = [
    "return", "try", "do", "throw", "break", "continue", "if", "while", "for",
    "switch", "synchronized", "assert", "1", "0x1", "07", "1.0", "'c'", '"s"',
    "null", "true", "false", "(", ")", "[", "]", "{", "}", ";", "new", "this",
    "super", "++", "--", "+", "-", "*", "/", "=", "+=", "==", "!=", "<", ">",
    "?", ":", "!", "~", "&&", "||", "&", "|", "^", "<<", ">>", "instanceof",
    ".", ",", "class", "interface", "int", "void", "public", "final",
    "static", "@", "y", "import", "package", "case", "default", "else",
    "catch", "finally", "extends", "implements", "throws", "...", "",
]
BLOCKS = [
    "class A { void m() { %s y = 2; } }",
    "class A { void m() { { %s y = 2; } z = 3; } }",
    "class A { void m() { w = 0; %s y = 2; } }",
    "class A { A() { %s y = 2; } }",
    "class A { A() { super(); %s y = 2; } }",
    "class A { void m() { switch (k) { case 1: %s y = 2; } } }",
    "class A { void m() { if (c) %s y = 2; } }",
    "class A { void m() { if (c) w(); else %s y = 2; } }",
    "class A { void m() { while (c) %s y = 2; } }",
    "class A { void m() { for (;;) %s y = 2; } }",
    "class A { void m() { l: %s y = 2; } }",
    "class A { { %s y = 2; } }",
]
# Forms whose messages differ between the levels by design, with the reason.
KNOWN = {
    "for (int i = 0, @; ;) ;":
        "after the `,` of a declarator list (a state that fields and local "
        "variables share) the default level matches the next name with the "
        "name alone, the level without `enum` with `[` and `=` as well",
}
CLASS_MISSING = re.compile(r"class expected, \S+ encountered")
REFUSED = re.compile(r"Unable to beautify file '(.*)'$")


class RunFailed(Exception):
    """A run of the program that did not report every case."""


def messages(binary, work, options, cases):
    """The message lines of every case, by file name."""
    command = [binary, "-quiet", "-cfg=none.cfg", "-outdir=out"] + options + ["@list"]
    shutil.rmtree(os.path.join(work, "out"), ignore_errors=True)
    try:
        run = subprocess.run(command, cwd=work, capture_output=True, text=True, check=False)
    except OSError as error:
        raise RunFailed("cannot run %s: %s" % (binary, error.strerror)) from None
    # 1 is the program's fatal status; a negative code is a signal.
    if run.returncode == 1 or run.returncode < 0:
        last = run.stderr.splitlines()[-3:]
        raise RunFailed("%s ended with exit status %d; its last messages:\n%s"
                        % (" ".join(command), run.returncode, "\n".join(last)))
    found = collections.defaultdict(list)
    refused = set()
    current = None
    for line in run.stderr.splitlines():
        match = REFUSED.match(line)
        if match:
            refused.add(match.group(1))
        if line.startswith('"'):
            name = line[1:line.index('"', 1)]
            if name.startswith("C"):
                current = name
            found[current].append(line)
    # A case that parses is written; every other one is reported refused.
    silent = [name for name in cases
              if name not in refused and not os.path.exists(os.path.join(work, "out", name))]
    if silent:
        raise RunFailed("%s: %d cases neither written nor reported, the first %s"
                        % (" ".join(command), len(silent), silent[0]))
    return found


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    binary = os.path.realpath(args[0] if args else os.path.join(root, "build", "quirma"))
    if not os.access(binary, os.X_OK) or os.path.isdir(binary):
        print("recovery_sweep: no program at %s (build it, or name it)" % binary, file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="quirma-recovery-")
    try:
        open(os.path.join(work, "none.cfg"), "w").close()
        cases = {}
        known = set()
        for block in BLOCKS:
            for form in FORMS:
                for token in TOKENS:
                    name = "C%06d.java" % (len(cases) + 1)
                    text = block % form.replace("@", token)
                    with open(os.path.join(work, name), "w") as out:
                        out.write(text + "\n")
                    cases[name] = text
                    if form in KNOWN:
                        known.add(name)
        with open(os.path.join(work, "list"), "w") as out:
            out.write("\n".join(cases) + "\n")
        try:
            with_enum = messages(binary, work, [], cases)
            without_enum = messages(binary, work, ["-noenum"], cases)
        except RunFailed as error:
            print("recovery_sweep: %s" % error, file=sys.stderr)
            return 2
        differ = known_differ = 0
        for name, text in cases.items():
            a = [CLASS_MISSING.sub("class  expected ", m) for m in with_enum[name]]
            b = [CLASS_MISSING.sub("class  expected ", m) for m in without_enum[name]]
            if a != b:
                if name in known:
                    known_differ += 1
                    continue
                differ += 1
                if verbose:
                    print(text)
                    print("  default:", *a, sep="\n    ")
                    print("  -noenum:", *b, sep="\n    ")
        print("statements: %d, differ: %d, known to differ: %d"
              % (len(cases), differ, known_differ))
        return 1 if differ else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
