@interface Empty {}

public @interface Annotation {
    int value() default 1;
    String[] names() default {"a", "b"};
    String[] none() default {};
    String[] comma() default {,};
    Class<?> type() default String.class;
    Kind kind() default Kind.A;
    Deprecated inner() default @Deprecated;
    int[] trailing() default {1, 2,};
    int CONSTANT = 1;
    enum Kind { A }
    ;
    class Nested {}
}

@Annotation(value = 1, names = {"x"}, type = int.class, inner = @Deprecated)
@SuppressWarnings("unchecked")
@Empty()
@Single(@Deprecated)
class Annotated {
    @Deprecated @Annotation(2) public static void f() {}
}
