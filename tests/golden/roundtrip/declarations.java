/* A file with a package, imports and every kind of declaration. */
@Deprecated
package org.example.tools;

import java.util.List;
import static java.lang.Math.max;
import java.io.*;
import static java.util.Collections.*;

public abstract class Holder<T> extends Base implements Comparable<Holder<T>>, java.io.Serializable {
    private static final int CAPACITY = 16, LIMIT;
    protected transient volatile long counter;
    int[] numbers = {1, 2, 3}, more[] = {{}, {,}}, empty = {1, 2,};
    static { counter(); }
    { init(); }

    Holder() { this(CAPACITY); }
    Holder(int n) throws IllegalStateException, java.io.IOException { super(n); }
    public Holder(Object e, int... rest) { outer.super(); }
    Holder(String s) { <String>this(s.length()); }
    Holder(char c) { <String>super(c); }
    Holder(long l) { Outer.this.<Long>super(l); }
    Holder(short s) { new Outer().super(s); }
    Holder(byte b) { Outer.<Byte>super(b); }

    public abstract T get();
    public final synchronized native void set(final T value, int[] slots);
    strictfp double area(double r)[] { return null; }
    static <K extends Comparable<? super K>> K max(List<? extends K> list) throws Exception { return null; }
    <V> void visit(V v) {}
    public int compareTo(Holder<T> other) { return 0; }

    class Inner {}
    interface Nested {}
    ;
    enum Kind { A }
    @interface Marker {}
}

interface Shape<T extends Number & Comparable<T> & java.io.Serializable, U> extends Cloneable, Comparable<U> {
    int SIDES = 4;
    double area();
    <R> R accept(Visitor<R> v);
    void draw() throws java.io.IOException;
    class Impl {}
    ;
}

final class Empty {
}
;
