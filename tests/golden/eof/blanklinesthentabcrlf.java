class A {
}


	