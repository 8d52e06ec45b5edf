class Constructors {
  Constructors() { this(1); x = 2; }
  Constructors(int a) { super(a); }
  Constructors(long a) { outer.super(); }
  Constructors(short a) { a.b.super(); }
  Constructors(char a) { getOuter().super(); }
  Constructors(byte a) { new Outer().super(); }
  Constructors(float a) { <String>this("x"); }
  Constructors(double a) { <T>super(); }
  Constructors(boolean a) { outer.<T>super(); }
  Constructors(String a) { getOuter().<T>super(); }
  Constructors(Object a) { this.x = 1; }
  Constructors(A a) { super.m(); }
  Constructors(B a) { }
  Constructors(C a) { outer.<T>m(); }
  Constructors(D a) { Outer.this.x = 1; Outer.super.m(); }
  void f(final int... a[], String b) {}
}
