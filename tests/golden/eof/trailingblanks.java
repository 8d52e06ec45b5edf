class A {
}  