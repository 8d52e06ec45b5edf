package p;
import a.B;
import c.*;
class First {
    int x;
    void a() {
        int i = 0;
        int j = 1;
        use(i);
        use(j);
        int k = 2;
        class L1 {}
        class L2 {}
    }
    void b() {}
    Second() {}
    class N1 {}
    class N2 {}
    { init(); }
    static { more(); }
    { again(); }
}
class Second {}
