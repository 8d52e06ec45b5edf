class A {
}