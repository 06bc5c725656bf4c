Maximize
 a: x + y
 b: x - y + 3
Subject To
 c: x - y <= 4
End
