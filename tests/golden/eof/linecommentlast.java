class A {
}

// done