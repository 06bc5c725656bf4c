\ a semi-continuous and an empty semi section
Minimize
 obj: x + 2 y
Subject To
 c: x + y >= 3
Bounds
 2 <= x <= 9
 y <= 5
Generals
 y
Semi-continuous
 x
End
