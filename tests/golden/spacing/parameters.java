class Spacing {
    void none(){}
    void one(int a){ call(); call(a); call(a,b , c); new Spacing(a,b); }
    Spacing(int a,String b){ this(a); }
    int[] array(int[]a,int b[]){ return new int[]{a[0],b[1]}; }
    @Marker( value=1 ) void annotated(){ x=(int)y; z=(a+b)*c; }
}
