class Statements {
  void statements(int[] xs) throws Exception {
    int a = 1, b[] = {1}, c;
    final int d = 2;
    final @A class Local {}
    class Local2 {}
    List<String> list = null;
    a.b.C qualified;
    int[][] grid;
    String[] names;
    Outer<A>.Inner inner;
    ;
    { }
    label: a++;
    if (a > 0) b = 1;
    if (a > 0) { b = 1; } else { b = 2; }
    if (a > 0) if (b > 0) c = 1; else c = 2;
    if (a) l: x(); else y();
    if (a) if (b) x(); else y(); else z();
    if (a) while (b) x(); else y();
    if (a) for (;;) x(); else y();
    if (a) for (String s : names) x(); else y();
    while (a < 10) a++;
    do a--; while (a > 0);
    for (;;) break;
    for (int i = 0, j = 1; i < j; i++, j--) continue;
    for (i = 0, j = 0; i < 1; ) ;
    for (String s : names) f(s);
    outer: for (int k : xs) { break outer; }
    inner: while (true) { continue inner; }
    switch (a) { }
    switch (a) { case 1: case 2: f(); break; default: }
    synchronized (this) { a = 1; }
    try { f(); } catch (RuntimeException e) { } catch (final Exception e) { }
    try { f(); } finally { }
    try { f(); } catch (Exception e) { } finally { }
    try { } catch (E... e) { }
    throw new Exception();
  }
  int returns() { return 1; }
  void returnsNothing() { return; }
  void expressionStatements() {
    x = 1; ++x; --x; x++; x--; f(); new T(); new T().run(); this.x = 1; a[1] = 2;
    x += 1; x -= 1; x *= 1; x /= 1; x %= 1; x <<= 1; x >>= 1; x >>>= 1; x &= 1; x ^= 1; x |= 1;
    int.class.getName(); void.class.getName(); A[].class.getName(); int[].class.getName();
    (a).run();
  }
}
