class A {
}
