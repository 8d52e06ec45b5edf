class A {
} /* end */	 