NAME          SPACES
ROWS
 N  COST
 E  DEDO3 1R
 L  LIM 2
COLUMNS
    X 1       COST      1              DEDO3 1R  2
    X 1       LIM 2     1
    Y         DEDO3 1R  1
RHS
    RHS       DEDO3 1R  4              LIM 2     3
BOUNDS
 UP BND       X 1       10
 FR BND       Y
ENDATA
