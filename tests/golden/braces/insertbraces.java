class Braces {
    void bodies() {
        if (a) x();
        if (a) { x(); }
        if (a) x(); else y();
        if (a) x(); else if (b) y(); else z();
        if (a) { x(); } else if (b) { y(); } else { z(); }
        while (a) for (;;) x();
        for (String s : list) use(s);
        do x(); while (a);
        do { x(); } while (a);
        if (a) x(); // stays after the statement
        else y(); /* and this */
        done();
    }
}
