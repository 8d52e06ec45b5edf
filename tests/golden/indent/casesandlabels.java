class Bodies {
void m() {
if (a)
x();
else if (b)
y();
else
z();
while (a)
for (;;)
x();
do
x();
while (a);
label:
for (;;) {
break label;
}
switch (k) {
case 1:
f();
break;
default: {
g();
}
}
int total = first
+ second;
call(one,
two);
/* a comment
   over two lines */
}
}
