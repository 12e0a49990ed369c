// tessaro_page_facts: writes the page's tables (page_facts.h) to standard
// output, for the build to put before page.js.
#include <iostream>

#include "host/web/page_facts.h"

int main() {
  std::cout << host::web::PageFactsScript();
  return std::cout.good() ? 0 : 1;
}
