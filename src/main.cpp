// The diceboard client.
#include <cstdio>
#include <cstring>

namespace {

const char* kUsage =
    "usage: diceboard [options]\n"
    "\n"
    "The headless client of the dice board game.\n"
    "\n"
    "options:\n"
    "  --help    print this text\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "diceboard: unknown option %s\n", argv[i]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::fputs(kUsage, stdout);
    return 0;
}
