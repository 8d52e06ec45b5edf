class Allman extends Base {
    int[] values = { 1, 2 };
    Allman() { super(); }
    void m() {
        if (a) { x(); } else { y(); }
        try { x(); } catch (Exception e) { y(); } finally { z(); }
        do { x(); } while (a);
        synchronized (this) { x(); }
        static_like: { y(); }
    }
    class Inner { }
}
