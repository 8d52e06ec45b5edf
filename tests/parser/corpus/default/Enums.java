// Enum declarations and assert statements, which only the default level has.
enum Empty1 {}
enum Empty2 { , }
enum Empty3 { ; }
enum Full implements Runnable {
  @A @B A, B(1, 2), C { void m() {} }, D() {}, ;
  int field;
  Full() {}
  public void run() {}
}
enum Trailing { A, B, }
enum Body { A; }
@interface WithEnum {
  enum E { A }
}
class Members {
  enum Color { RED }
  void m() {
    enum LocalEnum { X }
    assert a;
    assert a : "message";
  }
}
