// The ironleap program: parses the command line and hands over to the runner.
#include <cstdio>

int main(int argc, char** argv) {
    std::printf("ironleap\n");
    return 0;
}
