// zorv: command-line face of the scheduling library.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "control/version.h"
#include "zorv_Lib.h"

int main(int argc, char** argv) {
    CLI::App app{"zorv - production scheduling engine (advanced planning and scheduling)"};
    app.set_version_flag("--version", std::string("zorv ") + ZORV_VERSION);
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (app.get_subcommands().empty()) {
        std::cout << app.help();
        return 0;
    }
    return 0;
}
