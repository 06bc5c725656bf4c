NAME T
ROWS
 N obj
 L c
 G g
COLUMNS
 x obj 1 c 1
 y c 2 g 1
RHS
 A c 1
 B g 2
 A g 1
RANGES
 R1 c 2
 R2 c 1
BOUNDS
 UP B1 x 4
 UP B2 y 5
ENDATA
