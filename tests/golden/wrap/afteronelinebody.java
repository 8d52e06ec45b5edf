class AfterOneLineBody {
  void m() {
    // An operator where the input breaks after a body kept on one line
    // continues the expression, as after any other operand.
    boolean b4 = new Object() { int x; }
        instanceof Runnable;
    boolean b5 = new Object() { int x; }
        == other;
    Object o = up ? new Object() { int x; }
        instanceof Runnable : other;
    // A ')' or ',' there stands at the statement's depth.
    call(new Object() { int x; }
    );
    call(new Object() { int x; }
    , other);
    // A wrapped '+' after the body stands where it would after a call as wide.
    Object p = up ? new Object() { int x; } + "a string long enough to cross the limit xxxxxxxxxx" : other;
    Object q = up ? callxxxxxxxxxxxxxxxxxxxxx() + "a string long enough to cross the limit xxxxxxxxxx" : other;
  }
}
