enum Empty {}
enum Comma { , }
enum OnlyBody { ; int x; }
enum OnlyComma { , ; }
enum Planet implements Comparable<Planet>, Runnable {
    @Deprecated MERCURY(3.303e+23, 2.4397e6),
    VENUS(4.869e+24) { void f() {} },
    EARTH,
    MARS() {},
    ;
    private final double mass;
    Planet(double mass) { this.mass = mass; }
    Planet(double mass, double radius) { this(mass); }
    public void run() {}
}
enum Trailing { A, B, }
enum NoSemi { A, B }
enum Nothing { ; }
