package samples;

import java.util.ArrayList;
import java.util.List;

/**
 * A small shopping list, laid out carelessly on purpose.
 */
public class Sample
{
    enum Unit { PIECE, GRAM, LITRE }

    private final List<String> items=new ArrayList<String>();
    private int count;

  public void add(String name,int amount, Unit unit){
        if(amount<=0) throw new IllegalArgumentException("amount: "+amount);
        items.add(amount+" "+unit.name().toLowerCase()+" "+name);
        count++;
    }

    /* Everything on one line per item. */
    public String describe()
    {
        StringBuilder text=new StringBuilder();
        for(String item:items){ text.append(item).append('\n'); }
        return text.toString();
    }

    public int size() { return count; }

    public static void main(String[] args) {
        Sample list = new Sample();
        list.add("bread",1,Unit.PIECE);   list.add("cheese", 250, Unit.GRAM);
        list.add("milk", 1, Unit.LITRE);
        System.out.print(list.describe());
    }
}
