@Deprecated
package org.example.corpus;

import java.util.List;
import java.util.*;
import static java.lang.Math.max;
import static java.lang.Math.*;

;
public abstract class Unit<T extends Comparable<? super T>, U, V extends Number & Runnable & java.io.Serializable>
    extends Base<T> implements Runnable, java.io.Serializable {
  private static final long serialVersionUID = 1L;
  protected transient volatile int counter, limit = 10, table[] = {1, 2,}, empty[][] = {}, comma[] = {,};
  public native void nativeMethod() throws Exception, java.io.IOException;
  synchronized strictfp void both() {}
  abstract int[] arrayMethod()[];
  static {
    int x = 0;
  }
  {
    counter = 1;
  }
  Unit() {
    this(1);
  }
  Unit(int a) {
    super(a);
  }
  public Unit(W w, final int... rest) throws RuntimeException {
    super();
    counter = 2;
  }
  public <X extends Object> X generic(X x) { return x; }
  public <Y> List<Y>[] genericArray()[] { return null; }
  class Inner {}
  interface Nested {}
  @interface Marker {}
  ;
}
