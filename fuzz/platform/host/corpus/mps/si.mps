NAME si
ROWS
 N obj
 G c
COLUMNS
 x obj 1 c 1
 y obj 1 c 1
RHS
 rhs c 2.5
BOUNDS
 SI bnd x 5
 LO bnd x 1.5
 UP bnd y 0.1
ENDATA
