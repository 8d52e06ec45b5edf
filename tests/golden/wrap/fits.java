class Fits {
    int x = a + b * c;
    void m() {
        call(one, two, three);
        total = first + second;
        int[] values = {1, 2, 3};
        return cond ? yes : no;
    }
}
