class A {
    int x;
    /** a */
    /* b */
    int y;
}
