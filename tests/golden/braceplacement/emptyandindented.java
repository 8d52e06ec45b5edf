class Empty {
    void none() {
    }
    void block() { { } }
    int[] empty = {    };
    Runnable r = new Runnable() {  };
    void m() { if (a) { x(); } }
}
