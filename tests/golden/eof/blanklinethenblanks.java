class A {
}

  	 