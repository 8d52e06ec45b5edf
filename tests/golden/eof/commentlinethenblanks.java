class A {
}
/* last */  