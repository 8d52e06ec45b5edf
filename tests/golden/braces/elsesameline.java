class Else {
    void m() {
        if (a) x();
        else y();
        if (a)
            x();
        else
            if (b) y();
            else z();
    }
}
