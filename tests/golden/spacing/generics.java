class G {
    java.util.Map< K,V > map;
    Object o = (java.util.List< String >)x;
    int[] a = {1}
    ;
}
