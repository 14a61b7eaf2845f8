BLOCKFILE
                                       
  500   -3

!    0    0    -3
