\ File written by HiGHS .lp file handler
min
obj:
 +1 x +2 y +1 bin +1 z
st
 c1: +1 x +1 y >= +1
 c2: +1 gen -1 z <= +3
bounds
 x <= 4
 bin <= 8
 gen free
 z <= 5
bin
 x
gen
 y
semi
 z
end
