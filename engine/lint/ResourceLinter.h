// The resource linter behind `ironleap --lint FILE...`: loads each file with the loader its name
// calls for and prints, per file, every warning the loader raised and then one result line:
//   warning <file>: <message>    (a part the loader skipped or cannot show)
//   ok <file> <summary>          (layers, tiles, objects; bones, slots, ...; frames; glyphs; ...)
//   partial <file> <summary>; loaded with parts skipped (<n> warnings)
//   error <file>: <message>      (the loader's own message)
// .tmx, .tsx (tilesets), .tx (object templates) and Tiled's JSON forms of them (.tmj, .tsj, .tj,
// and a .json whose content is a Tiled map, tileset or template); other .json files are skeletons,
// with the .atlas that follows it on the command line, else the one the runtime finds
// (SkeletonAnimation::findAtlasFor); .atlas;
// .plist (sprite sheets and other property lists); .pvr.ccz / .pvr; .fnt; .csv; .png / .jpg.
// A file whose picture (a sheet's texture, a map's tileset image, an atlas or font page) is
// missing is an error. A designer's map (or tileset, template) outside the resource tree may name
// files anywhere in its Tiled project's folder, or under --root (FileUtils::useProjectRootFor).
// Bytes of names and messages that are not printable UTF-8 are written as \xNN.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Exit status: 0 when every file loaded whole, 2 when some loaded with parts skipped (and none
// failed), 1 when any failed (or none was given).
int lintFiles(const std::vector<std::string>& files, std::ostream& out);

}  // namespace engine
