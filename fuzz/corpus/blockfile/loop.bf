BLOCKFILE
                                       
   32   -3

!    0   26   -3
    1  801 a
    5  801 b
      
!    1   32    2
line 0
line 1
line 2
line 3
line
!    2   32    3
 4
line 5
line 6
line 7
line 8
l
!    3   32    4
ine 9
line 10
line 11
line 12
li
!    4    4    1
ne 1                            
!    5    2   -3
bb                              