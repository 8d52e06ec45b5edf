class Switch {
    void m(int k) {
        switch (k) {
        case 1:
            f();
            // about the end of the last group
        }
        for (int i = 0;
             i < 10;
             i++) {
            step(i);
        }
        if (k > 0) {
            g();
            /* before the closing brace */
        }
    }
}
