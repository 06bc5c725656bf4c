Minimize
 obj: x
Subject To
 c: x <= 1
Bounds
 x >= -inf
 -3 <= x
 1e30 >= x
End
