add_library(nature STATIC nature/randomNumber.cpp)
