// ironleap_art: bakes the game's pictures from the readable sources in content/.
//
//   ironleap_art group <content/art/x.art> <resDir> <stamp>    sprite sheets and pictures
//   ironleap_art rig <content/rigs/x.rig> <resDir> <stamp>      a skeleton: .json + .atlas + .png
//   ironleap_art font <content/fonts/x.font> <resDir> <stamp>   a bitmap font: .fnt + page .png
//   ironleap_art contact <contentDir> <resDir> <outDir> <stamp> contact sheets to look at
//
// A malformed source stops it with "file:line: what was wrong" and exit code 1, which fails the
// build; the stamp is written only on success so the next build tries again.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Contact.h"
#include "Font.h"
#include "Group.h"
#include "Image.h"
#include "Rig.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ironleap_art group|rig|font|contact ...\n");
    return 2;
  }
  std::string cmd = argv[1];
  try {
    std::string stamp;
    if ((cmd == "group" || cmd == "rig" || cmd == "font") && argc == 5) {
      stamp = argv[4];
      if (cmd == "group") art::bakeGroup(argv[2], argv[3]);
      else if (cmd == "rig") art::bakeRig(argv[2], argv[3]);
      else art::bakeFont(argv[2], argv[3]);
    } else if (cmd == "contact" && argc == 6) {
      stamp = argv[5];
      art::writeContactSheets(argv[2], argv[3], argv[4]);
    } else {
      std::fprintf(stderr, "ironleap_art: bad arguments for \"%s\"\n", cmd.c_str());
      return 2;
    }
    art::writeFile(stamp, "");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ironleap_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
