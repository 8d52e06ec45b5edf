class Generics<A, B extends A, C extends java.util.Map<A, B>> {
    java.util.Map<String, java.util.List<Integer>> map;
    java.util.Map<String, java.util.Map<String, java.util.List<Integer>>> deep;
    java.util.List<java.util.List<String>[]> arrays;
    java.util.List<?> any;
    float ratio;
    java.util.Map<? extends A, ? super B> wild;
    java.util.Map<? super A, B> wildFirst;
    Triple<A, B, C> triple;
    Triple<A, B, Triple<A, B, C>> tripleNested;
    java.util.List<? extends Number> upper;
    java.util.List<? super Integer> lower;
    java.util.Map<?, ?> two;
    java.util.Map<String, ?> last;
    java.util.List<java.util.List<?>> nested;
    java.util.List<java.util.List<? extends A>> nestedUpper;
    java.util.List<java.util.List<? super B>> nestedLower;
    java.util.List<java.util.List<java.util.List<?>>> three;
    java.util.List<java.util.List<java.util.List<? extends A>>> threeUpper;
    java.util.List<java.util.List<java.util.List<? super B>>> threeLower;
    java.util.List<java.util.List<java.util.List<String>>> threeDeep;
    java.util.Map<A, java.util.Map<B, java.util.List<C>>> mixed;
    java.util.List<java.util.Map<A, B>> pairs;
    java.util.List<java.util.List<java.util.Map<A, B>>> pairsDeep;
    Outer<String>.Inner member;
    Outer<String>.Inner<Integer> memberGeneric;
    Outer<String>.Inner[] memberArray;
    Outer<String>.Inner.Deep<A>.Last chain;
    java.util.List<String>[] listArray;
    java.util.List< String > spaced = new java.util.ArrayList< String >();
    <T extends Comparable<T>> void sort(java.util.List<T> list) {}
    <T extends A & Comparable<T>> void bounded(T t) {}
    <T extends Object & Comparable<? super T>> T maximum() { return null; }
    <K, V extends java.util.List<K>> void two(K k, V v) {}
    <T extends A & B & C> void three() {}
    void use() {
        java.util.List<String> list = java.util.Collections.<String>emptyList();
        Object o = (java.util.List<String>) list;
        Object p = (java.util.List<String>[]) null;
        Object q = (Outer<String>.Inner) null;
        Object r = (Outer<String>.Inner[]) null;
        Object s = new <String>Generics();
        this.<String>use(null);
        super.<String>use(null);
        Generics.super.<String>use(null);
        Object t = new Outer<String>().new <Integer>Inner<Long>();
    }
}
