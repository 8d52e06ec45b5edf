class A {
}