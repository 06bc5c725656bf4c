Minimize
 obj: x + y
Subject To
 c: x + y >= 2.5
Bounds
 1.5 <= x <= 5
 y <= 0.1
Generals
 x
Semi-continuous
 x
End
