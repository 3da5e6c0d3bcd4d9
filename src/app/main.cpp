/*
 * Parses the command line and runs the player. A parse error prints the message and the help text
 * and exits with 2, and a help request prints the help and exits with 0.
 */
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/entry.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = qm::ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "quillmont: %s\n\n%s", error.c_str(), qm::CommandLineHelp());
        return 2;
    }
    if (options->help) {
        std::fputs(qm::CommandLineHelp(), stdout);
        return 0;
    }
    return qm::RunPlayer(*options);
}
