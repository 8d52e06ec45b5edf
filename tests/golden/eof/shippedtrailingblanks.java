class A {
}  	 