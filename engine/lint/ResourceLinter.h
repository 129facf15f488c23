// The resource linter behind `ironleap --lint FILE...`: loads each file with the loader its name
// calls for and prints one line per file,
//   ok <file> <summary>          (layers, tiles, objects; bones, slots, ...; frames; glyphs; ...)
//   error <file>: <message>      (the loader's own message)
// .tmx; .json (with the .atlas of the same name beside it); .atlas; .plist (sprite sheets and
// other property lists); .pvr.ccz / .pvr; .fnt; .csv; .png / .jpg / .jpeg. A file whose picture
// (a sheet's texture, a map's tileset image, an atlas or font page) is missing is an error too.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Exit status: 0 when every file loaded, 1 when any failed.
int lintFiles(const std::vector<std::string>& files, std::ostream& out);

}  // namespace engine
