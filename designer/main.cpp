// The tessary program: the designer of text-mode data-entry screens.
#include "tsy.h"

int main(int argc, char **argv) { return tsy_Main(argc, argv); }
