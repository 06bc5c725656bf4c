Maximize
 x + y
Subject To
 c: x - y <= 1e30
 d: x + y >= -1e21
End
