BLOCKFILE
                                       
   64   12

!    0   26   -3
    9  801 b
   11  801 c
                                      
!    1   64    2
line 0
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
l
!    2   64    3
ine 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
li
!    3   64    4
ne 17
line 18
line 19
line 20
line 21
line 22
line 23
line 24
li
!    4   64    5
ne 25
line 26
line 27
line 28
line 29
line 30
line 31
line 32
li
!    5   64    6
ne 33
line 34
line 35
line 36
line 37
line 38
line 39
line 40
li
!    6   64    7
ne 41
line 42
line 43
line 44
line 45
line 46
line 47
line 48
li
!    7   64    8
ne 49
line 50
line 51
line 52
line 53
line 54
line 55
line 56
li
!    8   22   -3
ne 57
line 58
line 59
                                          
!    9   64   10
line 0
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
l
!   10   36   -3
ine 9
line 10
line 11
line 12
line 1                            
!   11    5   -3
short                                                           
!   12   64   13
ine 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
li
!   13   64   14
ne 17
line 18
line 19
line 20
line 21
line 22
line 23
line 24
li
!   14   64   15
ne 25
line 26
line 27
line 28
line 29
line 30
line 31
line 32
li
!   15   64   16
ne 33
line 34
line 35
line 36
line 37
line 38
line 39
line 40
li
!   16   64   17
ne 41
line 42
line 43
line 44
line 45
line 46
line 47
line 48
li
!   17   64   18
ne 49
line 50
line 51
line 52
line 53
line 54
line 55
line 56
li
!   18   22    1
ne 57
line 58
line 59
                                          