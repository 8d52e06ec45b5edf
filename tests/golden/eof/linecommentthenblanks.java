class A {
} // c


  