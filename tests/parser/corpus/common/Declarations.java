import a.b;
import a.c;
class Empty {}
interface I<T> extends A, B<T> {
  int CONSTANT = 1;
  void abstractMethod(int a);
  <T> T generic();
  class InInterface {}
  ;
}
interface J {}
@interface Annotation {
  int value() default 1;
  String[] names() default {};
  int plain();
  int CONSTANT = 2;
  class InAnnotation {}
  interface E {}
}
public @interface Public {}
@A @B(1) @C(x = 1, y = "s") @D() @E({}) @F({,}) @G({1, 2,}) @H({@I, J.class, int.class, a.b, 'c'})
final class Annotated {}
@A(x = @B(1), y = {1}, z = int[].class, w = K[].class) class MoreAnnotations {}
