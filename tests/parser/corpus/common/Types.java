class Types<Z extends A & B & C, Y extends D & E, A, B extends C<D>, E extends F<G<H>>, I extends J<K<L<M>>>, N extends O & P, Q extends R & S<T>> {
  List<?> a1;
  List<? extends A> a2;
  List<? super A> a3;
  Map<?, ?> a4;
  Triple<A, B, C> a6;
  Quad<A, B, ?, D> a7;
  Map<? extends A, ? super B> a5;
  List<List<?>> b1;
  List<List<? extends A>> b2;
  List<List<? super A>> b3;
  Map<A, List<B>> b4;
  Map<A, Map<B, C>> b5;
  List<List<List<?>>> c1;
  List<List<List<? extends A>>> c2;
  List<List<List<? super A>>> c3;
  List<List<List<A>>> c4;
  Map<A, Map<B, Map<C, D>>> c5;
  Map<A, List<List<B>>> c6;
  Outer<A>.Inner d1;
  Outer<A>.Inner<B> d2;
  Outer<A>[] d3;
  Outer<A>.Inner[] d4;
  List<int[]> d5;
  List<A[]> d6;
  List<List<int[]>> d7;
  List<List<List<int[]>>> d8;
  byte e1; short e2; int e3; long e4; char e5; float e6; double e7; boolean e8;
  a.b.C e9;
  <T extends A & B<C>> void m1() {}
  <T extends A & B & C> void m2() {}
  <T extends List<A>> void m3() {}
  <T, U> void m4() {}
}
class Sub extends Outer<A>.Inner {}
