class Statements {
    void all(int x, String[] args) throws Exception {
        int a = 1, b[] = new int[3], c;
        final String s = "x";
        label: for (int i = 0, j = 1; i < 10; i++, j--) { continue label; }
        for (;;) break;
        for (i = 0, j = 2; ; ) ;
        for (String arg : args) System.out.println(arg);
        for (int i = 0; i < 3; ++i) if (i == 1) x++; else x--;
        while (x > 0) x -= 1;
        do x++; while (x < 10);
        do { x--; } while (x > 0);
        if (a) if (b) f(); else g();
        if (a) { } else if (b) c(); else d();
        if (a) while (b) f(); else g();
        if (a) for (;;) f(); else g();
        if (a) for (String y : args) f(); else g();
        if (a) outer: if (b) f(); else g(); else h();
        if (a) if (b) f(); else g(); else h();
        if (a) return; else throw new Error();
        switch (x) {
            case 1:
            case 2: f(); break;
            case 3: { g(); }
            default: h();
        }
        switch (x) { }
        synchronized (this) { x = 0; }
        try { f(); } catch (RuntimeException e) { g(); } catch (final Exception e) { } finally { h(); }
        try { f(); } finally { }
        try { f(); } catch (Error e) { }
        assert x > 0;
        assert x > 0 : "positive";
        class Local { }
        final class Other extends Local { }
        enum Color { RED }
        ;
        --x;
        ++x;
        x--;
        new Statements();
        return;
    }
}
