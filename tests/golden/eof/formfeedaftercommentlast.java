class A {}
/* c */