// tarmex_makedb: builds the bundled rules-data directory: the tables the library's records declare,
// then the schema files (indexes, undeclared tables) and the demo rows of the data directory.
//   tarmex_makedb <data directory> <target directory> [--no-demo]

#include "TarmexLibrary.h"
#include "dbi/DbiDatabaseBuilder.h"
#include "eav/EavException.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--no-demo") != 0)) {
        std::cerr << "usage: tarmex_makedb <data directory> <target directory> [--no-demo]\n";
        return 2;
    }
    try {
        TarmexDeclareTables();
        DbiBuildRulesDatabases(argv[1], argv[2], argc == 3);
    } catch (const CEavException& e) {
        std::cerr << "tarmex_makedb: " << e.GetFullText().ToUtf8() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tarmex_makedb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
