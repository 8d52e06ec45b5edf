package samples;
import java.util.ArrayList;
import java.util.List;
/**
 * A small shopping list, laid out carelessly on purpose.
   */
public class Sample
{
    enum Unit { PIECE, GRAM, LITRE }
    private static final String units[]={"pc","g","l"};
    private final List<String> items=new ArrayList<String>();   private int count;



  public void add(String name,int amount , Unit unit)
  {
        if(amount<=0) throw new IllegalArgumentException("amount must be positive: "+amount+" for "+name+" in "+unit);
        items.add( amount+" "+units[unit.ordinal()]+" "+name );count++;
    }
    /* Everything on one line per item. */
    public String describe(){
        StringBuilder text=new StringBuilder();
        for(String item : items) text.append(item).append('\n');
        return text.toString();}
    public int size() { return count; }
    public String unitName(Unit unit){
        switch(unit){
        case PIECE: return "piece";
        case GRAM: return "gram";
        default: return "litre";
        }
    }

    public static void main(String args[])
    {
        Sample list = new Sample();
        list.add("bread",1,Unit.PIECE);   list.add("cheese", 250, Unit.GRAM);
        try { list.add("milk", 0, Unit.LITRE); }
        catch(IllegalArgumentException e) { System.err.println(e.getMessage()); }
        if (list.size()>1)
        {
            System.out.print(list.describe());
        }
        else System.out.println("nearly empty");
    }
}
