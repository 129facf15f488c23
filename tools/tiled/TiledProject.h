// The Tiled project of the level maps, written from the table of kinds (game/core/KindList.h)
// through the designers' classes (game/world/MapObjectClasses.h): the project file with its custom
// types (pick lists and one class per kind, for Tiled 1.8 and later) and the object types file that
// Tiled 1.8 fills its type list from. A test compares the committed files with these texts.
#pragma once
#include <string>

namespace tiled {

std::string projectFile();      // content/levels/ironleap.tiled-project
std::string objectTypesFile();  // content/levels/objecttypes.xml

}  // namespace tiled
