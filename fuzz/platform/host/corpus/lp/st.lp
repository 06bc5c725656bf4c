Maximize
 obj: x
st
 c: x <= 1
End
