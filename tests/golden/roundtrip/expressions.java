class Expressions {
    Object[] all(int a, int b, boolean c) {
        a = b; a *= b; a /= b; a %= b; a += b; a -= b; a <<= b; a >>= b; a >>>= b; a &= b; a ^= b; a |= b;
        c = a < b || a > b && a <= b | a >= b ^ a == b & a != b;
        a = a + b - a * b / a % b << 1 >> 2 >>> 3;
        a = c ? a : b;
        a = c ? c ? 1 : 2 : 3;
        c = o instanceof String;
        c = o instanceof String[];
        a = +a + -b + ~a;
        c = !c;
        a = ++a + --b + a++ + b--;
        Class k = void.class, l = int.class, m = String.class, n = int[][].class, p = String[].class;
        Object t = this, u = Expressions.this, v = (a), w = null;
        a = this.field + super.field + Expressions.super.field + array[0] + array[0][1] + f()[2] + (a).length;
        a = 12 + 0x1F + 017 + 1.5 + 2e-3f + 'c' + '\n';
        String s = "text" + "\"quoted\"";
        c = true || false;
        Object x = new Object(), y = new Expressions() { int z; }, zz = outer.new Inner(), z3 = outer().new Inner() { };
        int[] d = new int[3], e = new int[] {1, 2}, f[] = new int[2][], g = new int[a][b];
        String[] h = new String[] {"a"}, i = new String[2];
        Object[] j = new Object[][] {{}, {null}};
        long q = (long) a + (int[]) o + (String) o + (java.lang.String) o + (String[][]) o;
        a = f(1, 2, 3) + g() + this.h(a) + super.i() + Expressions.super.j() + x.y.z(4);
        a = (a = b) + a;
        return new Object[] {a, b, c};
    }
}
