Minimize
 obj: x
Subject To
 x + y >= 1
 c: x - y <= 4
 x + z >= 2
Bounds
 -5 <= x <= 5
 0.5 <= y <= 3
 w <= 4
Binaries
 x y
End
