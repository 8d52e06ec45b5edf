// `assert` and `enum` are identifiers at this level.
class Identifiers {
  int enum = 1, assert = 2;
  assert.Type field;
  void assert(int enum) {
    assert = enum + 1;
    assert(enum);
    enum.assert();
    assert: for (;;) break assert;
  }
}
