class Heading
extends Base
implements First, Second {
void m()
throws Exception {
int total = first
+ second;
}
}
