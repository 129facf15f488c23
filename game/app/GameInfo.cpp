namespace game { int gameLibraryVersion() { return 1; } }
