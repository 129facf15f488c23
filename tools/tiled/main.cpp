// ironleap_tiled DIR: writes the Tiled project of the level maps (ironleap.tiled-project and
// objecttypes.xml) into DIR, normally content/levels. Run it after changing the table of kinds or
// the designers' classes; the suite fails until the committed files match.
#include <cstdio>
#include <fstream>
#include <string>

#include "TiledProject.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ironleap_tiled DIR (normally content/levels)\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"ironleap.tiled-project", tiled::projectFile()},
          {"objecttypes.xml", tiled::objectTypesFile()}}) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "ironleap_tiled: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
