/*
   Licensed under the Apache License, Version 2.0 (the "License");
   you may not use this file except in compliance with the License.

       http://www.apache.org/licenses/LICENSE-2.0
 */
package org.example;

/**
 * Usage:
 * <pre>
 *   Counter c = new Counter();
 * </pre>
 */
public class Counter {
  private int count;

  public void tick() {
    count++;
  /*
  void old() {
      if (count > 0) {
          count--;
      }
  }
  */
  }

	public int count() {
		return count; /* the count so far,
		                 never negative */
	}

            /* A note that stood too far right:
               its second line keeps its place under the first. */
    public void reset() {
        count = 0;
    }
}
