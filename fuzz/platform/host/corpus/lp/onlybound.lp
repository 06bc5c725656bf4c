Minimize
 obj: x
Subject To
 c: x <= 1
Bounds
 x free
 y >= 2
End
