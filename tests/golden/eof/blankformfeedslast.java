class A {
}
 