#include "TarmexLibrary.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    CLI::App app{"tarmex: turns the profile bars of a project into machining jobs (.pbz)"};
    app.set_version_flag("--version", std::string(TARMEX_PRODUCT_NAME) + " build " + TARMEX_BUILD_NO);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    TarmexRegisterSerialClasses();
    return 0;
}
