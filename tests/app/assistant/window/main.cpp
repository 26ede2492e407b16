#include "app/shell/widget_test_main.h"

int main(int argc, char** argv) {
  return brivane::test::run_shell_widget_tests(argc, argv);
}
