// The run driver: one run of the tool from the command line to the exit status.

#include "cli/parse_args.hpp"

int main() {
    // Help, version and a rejected command line end the process in here.
    [[maybe_unused]] const varnelo::Args args = varnelo::parse_args();
    return 0;
}
