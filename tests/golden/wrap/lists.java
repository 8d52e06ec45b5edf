class Lists {
    int[] values = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    void m() {
        call(firstArgument, secondArgument, thirdArgument);
        outer(inner(alpha, beta, gamma, delta), epsilon);
        String s = String.format("%s and %s", left, right);
        Runnable r = new Runnable() { public void run() { go(alpha, beta, gamma); } };
    }
}
