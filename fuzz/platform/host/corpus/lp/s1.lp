Minimize
 obj: x + 2 y + 3 z
Subject To
 c: x + y + z >= 1
SOS
 s1: S1:: x:1 y:2
 s2: S2:: y:3 z:1
End
