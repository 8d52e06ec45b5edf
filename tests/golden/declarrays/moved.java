class Arrays {
    int a[];
    String s[][] = {{"x"}};
    int[] b[];
    int c[], d;
    java.util.List<String> lists[];
    int m()[] { int local[] = null; for (int i[] = {}; ; ) { } return null; }
    void v(String args[], final int... rest) { }
    void caught() { try { } catch (Exception e) { } }
    Object anonymous = f(new Object() { int x[]; int y[]; });
}
