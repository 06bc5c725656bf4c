Maximize
 x + y
Subject To
 c: x - y <= 4
Bounds
 x free
 -3 <= y
End
