// The build's check of the page's shipped content (see app/CheckedContent.h):
//   check-content CONTENT_DIR OUT
#include <iostream>

#include "app/CheckedContent.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: check-content CONTENT_DIR OUT\n";
    return 2;
  }
  return app::checkContent(argv[1], argv[2], std::cerr);
}
