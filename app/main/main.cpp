// qv7: the command line picks the mode; batch modes open no window.
#include "app/qv7_app.h"

int main(int argc, char** argv) { return RunApplication(argc, argv); }
