class Expressions {
  Object[] values = {
    1, 0x1F, 017, 1.5, 1e3f, true, false, 'c', "s", null,
    a ? b : c, a ? b : c ? d : e, c ? x = 1 : y,
    a || b, a && b, a | b, a ^ b, a & b, a == b, a != b,
    a < b, a > b, a <= b, a >= b, a instanceof T, x instanceof int[], x instanceof List<String>,
    a << b, a >> b, a >>> b, a + b, a - b, a * b, a / b, a % b,
    +a, -a, ++a, --a, ~a, !a, a++, a--, - -a, a++--, ++a++,
    (int) a, (int[][]) a, (int) -1, (String) a, (String[]) a, (a) b, (a.b()) c,
    (List<String>) a, (List<String>[]) a, (Map.Entry<K, V>) e, (Outer<T>.Inner) x, (Outer<T>.Inner[]) x,
    (List<?>) x, (List<? extends Number>) x, (Map<? super K, V>) m, (Map<K, ? super V>) m,
    (a < b), (a < b >> 1), (a < b ? c : d), (a < 5), (a < int.class), (List<int[]>) x,
    int.class, int[].class, A.class, A[].class, a.b.class, void.class, void.class.x,
    this, A.this, (a), new A(), new A(1, 2) {}, new <String> A<Integer>(x) {},
    a.new B(), a.new <T> B<U>(1) {}, this.new B(), a.this.new B(), new A().new B(),
    new int[3], new int[3][], new int[3][0], new A[1], new int[] {1, 2}, new A[] {}, new int[3]{1, 2},
    new int[]{1, 2}[0], new Foo().bar()[1],
    a.b, a.b.c, (a).b, super.f, A.super.f, a[1], a[1][2], f()[0], "s"[0], this[0],
    f(), f(a), f(a, b), a.b(c), a.<T>m(), this.<T, U>m(), (a).b.c(), super.m(), super.<T>g(1, 2),
    A.super.m(), A.super.<T>m(), a.b.<T>c().d, (a).<T>m(),
    a = b = c, (x = 5), (x += 1), this.x = 1, (a)[1] = 2, a[i = 0]
  };
}
