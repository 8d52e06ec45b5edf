class Operators {
    void m() {
        total = alpha + beta + gamma + delta + epsilon + zeta + eta + theta;
        boolean ok = first && second && third || fourth && fifth || sixth;
        int mixed = alpha * beta + gamma * delta - epsilon * zeta + eta;
        Object pick = condition ? firstChoiceValue : secondChoiceValue;
        if (alphabet.length() > 10 && alphabet.charAt(0) == 'a') run();
        return numbers[index] + numbers[index + 1] + numbers[index + 2];
    }
}
