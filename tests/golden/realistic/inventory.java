// A warehouse inventory, written in several hands over the years.
package org.example.stock;
import java.io.IOException;
import java.io.Writer;
import java.util.*;
import static java.util.Collections.unmodifiableList;
/**
 * Keeps the stock of a warehouse: items, their places and the orders that
 * take them out again.
 */
public class Inventory<K extends Comparable<K>> extends AbstractStore implements Iterable<Item>, Cloneable
{
    /** How full a shelf may get, in percent. */
    public static final int LIMIT=90;
    public static final double MAXIMUM_WEIGHT=1000.0;
    private static final String names[]={"shelf","rack","bin","drawer","crate","pallet","cabinet","locker","tray"};
    private final Map<K,List<Item>> places=new HashMap<K,List<Item>>();
    private int count,  orders;
    private transient Writer log;

    static
    {
        Registry.register(Inventory.class);
    }

    public enum State { OPEN, CLOSED,
        AUDITED("audit") { @Override String label() { return "under audit"; } };
        private final String tag;
        State() { this(null); }
        State(String tag) { this.tag=tag; }
        String label() { return tag==null?name().toLowerCase():tag; }
    }

    interface Listener { void changed(Item item,int delta); }
    public Inventory(Writer log) { super(); this.log=log; }
    public Inventory() {
        this(null);
    }
    {
        count=0;
    }



    /**
     * Adds an item to its place.
     */
    @SuppressWarnings("unchecked")
    public synchronized boolean add(K place,Item item) throws IOException
    {
        if(item==null) throw new IllegalArgumentException("no item");
        List<Item> list=places.get(place);
        if (list == null) { list=new ArrayList<Item>(); places.put(place,list); }
        else if(list.size()>=LIMIT) return false;
        else
            list.add(item);
        count ++;
        if (log != null && item.weight() <= MAXIMUM_WEIGHT && !places.containsKey(place.toString()) &&
            !item.isFragile()) log.write("added " + item + " to " + place + " (" + count + " items, " + orders + " orders)\n");
        return true;
    }
    public int remove(K place, int amount)
    {
        int taken=0;
        List<Item> list=places.get(place);
        outer:
        for(int i=0;i<list.size();i++)
        {
            Item item=list.get(i);
            switch(item.kind())
            {
            case LOOSE:
                taken+=item.take(amount-taken);
                break;
            case PACKED: {
                int n=(int)Math.min(item.count(),amount-taken);
                taken+=n;
                break;
            }
            default:
                if(taken>=amount) break outer;
            }
        }
        do { orders++; } while(orders<0);
        return taken>0?taken:-1;
    }

    public double averageWeight()
    {
        double sum=0.0;   int n=0;
        for(List<Item> list:places.values())
            for (Item item : list) { sum+=item.weight(); n++; }
        // Nothing stored: no average.
        if(n==0) return Double.NaN;
        return sum/n;
    }
    /* The report goes to the log; nothing is kept. */
    public void report(String title, boolean detailed) throws IOException {
        try {
            log.write(String.format("%-20s %8d %8d %10.2f %s%n", title, Integer.valueOf(count), Integer.valueOf(orders), Double.valueOf(averageWeight()), detailed ? "detailed" : "short"));
        }
        catch(IOException e) { throw e; }
        finally
        {
            log.flush();
        }
    }

    public Iterator<Item> iterator() {
        final List<Item> all=new ArrayList<Item>();
        for (List<Item> list : places.values()) all.addAll(list);
        return new Iterator<Item>() {
            private int next;
            public boolean hasNext() { return next<all.size(); }
            public Item next() { return all.get(next++); }
            public void remove() { throw new UnsupportedOperationException(); }
        };
    }
    public static int[] sizes(Inventory<?> inventory) { return new int[] { inventory.count, inventory.orders, names.length }; }

    /** Checks the places; true when every item is where the index says. */
    public boolean check(String ... only)
    {
        assert only!=null : "no places";
        Object lock=this;
        synchronized(lock) {
            for(K place:places.keySet()) {
                List<Item> list=places.get(place);
                if(!(list instanceof ArrayList)) return false;
                long total=0L;
                int i=list.size();
                while(--i>=0) total+=((Item)list.get(i)).count();
                if(total!=(long)list.size()*-1 && (total&0xFF)==0) continue;
            }
        }
        return true;
    }
    public List<Item> items(K place) { return unmodifiableList(places.get(place)); }
    @SuppressWarnings( {"unchecked", "rawtypes"})
    public Item first(K place) {
        List<Item> list=places.get(place);
        if(list==null){ return null; }else{
            try{ return list.get(0); }catch(IndexOutOfBoundsException e){ return null; }finally{ orders++; }
        }
    }
}
