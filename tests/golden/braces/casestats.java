class Cases {
    void groups(int k) {
        switch (k) {
            case 1: { f(); }
            case 2: f(); break;
            case 3:
            case 4: g();
            default:
        }
    }
}
