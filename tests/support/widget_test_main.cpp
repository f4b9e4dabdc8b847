// The main of every test program that shows widgets.
#include "tests/support/widget_test_run.h"

int main(int argc, char** argv) { return drawlume::testing::runWidgetTests(argc, argv); }
