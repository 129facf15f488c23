// Anchor of the host library until its stand-ins land.
namespace host { int hostLibraryVersion() { return 1; } }
