min
obj: 2x + 3 y
s.t.
c: x + y >= 1
binaries
x
generals
y
end
