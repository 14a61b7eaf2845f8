BLOCKFILE
                                       
   32   -3

!    0   32    4
    1  801 a
    2  801 b
    3 
!    1    5   -3
aaaaa                           
!    2    5    1
bbbbb                           
!    3    5   -3
ccccc                           
!    4   32    7
 801 c
    5  801 d
    6  801 e
!    5    5   -3
ddddd                           
!    6    5   -3
eeeee                           
!    7    1   -3

                               