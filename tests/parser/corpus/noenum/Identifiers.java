// `enum` is an identifier at this level; `assert` is still a statement.
class Identifiers {
  int enum = 1;
  enum.Type field;
  void enum(int enum) {
    enum = enum + 1;
    enum.run();
    assert enum > 0;
    assert enum > 0 : "enum";
  }
}
