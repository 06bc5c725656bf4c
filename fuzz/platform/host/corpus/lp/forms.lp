MAXIMISE
 obj: x + y + such
SUCH THAT
 c: x + y + such <= 4
 d: x - y >= -2
BOUND
 x <= 3
 such <= 2
GENERAL
 x
BINARY
 y
SEMIS
 such
END
