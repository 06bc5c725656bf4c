\ Production planning: how many chairs, tables and desks to make this week.
\ Each product needs wood (board metres), labour (hours) and machine time
\ (hours); the market takes at most 12 tables, and a contract asks for at
\ least 2 desks.
\
\ Optimum: profit 2420 with 16.8 chairs, 12 tables and 6.4 desks. Labour and
\ machine time are used up (their duals are 5 and 30 per hour), wood is not
\ (113.6 of 120 board metres).
Maximize
 profit: 45 chairs + 80 tables + 110 desks
Subject To
 wood: 2 chairs + 4 tables + 5 desks <= 120
 labour: 3 chairs + 2 tables + 4 desks <= 100
 machine: chairs + 2 tables + 3 desks <= 60
 contract: desks >= 2
Bounds
 tables <= 12
End
